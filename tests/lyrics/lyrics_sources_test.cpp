// The order in which song start asks the lyrics and chord readers, with the real readers on one song that
// carries every kind at once, and with fakes that record who was asked.
#include "lyrics/lyrics_layer.h"
#include "lyrics/lyrics_sources.h"
#include "lyrics_fixtures.h"
#include "../playback/qstring_print.h"
#include "playback/text/code_page.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

// The lyric and chord model is global, so it is reset both before and after a test; without the
// second reset, lines or chords of one test could satisfy the checks of the next.
class Cascade : public ::testing::Test {
protected:
  void SetUp() override { test::resetLyricModel(); }
  void TearDown() override { test::resetLyricModel(); }
  QString path(const char* name) const { return QString::fromStdString(tmp_.file(name)); }

  // Fakes that log their names and answer `found` for the readers listed there.
  TLyricsSources fakes(QStringList found) {
    TLyricsSources s;
    // The lambda copies found but holds the fixture through this, so a table made here may outlive
    // the call but not the test that made it. Names are appended to asked in call order, which is
    // what the order checks compare.
    const auto answer = [this, found](const QString& name) {
      asked << name;
      return found.contains(name);
    };
    s.ReadLrcLyrics = [=] { return answer(u"lrc"_s); };
    s.ReadSyncTextLyrics = [=](bool) { return answer(u"synctext"_s); };
    s.ReadMliveLyrics = [=] { return answer(u"mlive"_s); };
    s.ReadSyltLyrics = [=] { return answer(u"sylt"_s); };
    s.ReadSyncTextChords = [=](bool) { return answer(u"syncchords"_s); };
    s.ReadChordsBlock = [=](const QString&) { return answer(u"chordsblock"_s); };
    return s;
  }

  QStringList asked;
  test::TempDir tmp_;
};

// The song starts with several sources at once, and each step takes away the source that won or
// adds a stronger one. The model is not reset between the steps, so a reader that left old lines
// or chords behind would show up in the next check.
TEST_F(Cascade, AnMp3WithEveryKindOfLyricsGetsItsLrc) {
  const QString song = path("all.mp3");
  test::writeFileBytes(song, test::id3Tag(3, test::syltBody({{500, "sylt"}, {900, "text"}})) + test::fakeAudio() +
                                 ToCodePageBytes(u"<ZV5SYNCT>1000|sync|2000|text|0||/<ZV5SYNCT>"
                                                 u"<ZV5CHORD>0||1000|Am|2000|G|/<ZV5CHORD>"_s));
  test::writeFileBytes(path("all.lrc"), "[00:01.00]From the timed-lines file\n[00:02.00]Second line\n");
  CurrentSong.filename = song;
  const TLyricsSources sources = AvailableLyricsSources();
  const TAudioLyricsRequest request{song, false, false, false};

  EXPECT_EQ(ReadAudioSongLyrics(sources, request), ktLRC);
  EXPECT_EQ(CurrentSong.KarType, ktLRC);
  EXPECT_EQ(LyricLines[1], u"From the timed-lines file"_s);
  // Chords are looked up apart from the lyrics: the words come from the .lrc file, yet the chord
  // block inside the MP3 is still read. Am sits at index 1 because the block opens with an entry
  // at 0 with no name.
  EXPECT_TRUE(CurrentSong.HaveChords);
  EXPECT_EQ(ChordTimeline[1].text, u"Am"_s);
  // A leading 0 comes before the two line times, 1 s and 2 s.
  EXPECT_EQ(SyllableTimes, (std::vector<std::uint32_t>{0, 1000, 2000}));

  QFile::remove(path("all.lrc"));
  EXPECT_EQ(ReadAudioSongLyrics(sources, request), ktZV5Tag);
  EXPECT_EQ(LyricLines[0], u"synctext"_s);

  // Rewriting the song without its appended blocks takes away both the words and the chords, so
  // the SYLT frame is next in line and HaveChords must fall back to false.
  test::writeFileBytes(song, test::id3Tag(3, test::syltBody({{500, "sylt"}, {900, "text"}})) + test::fakeAudio());
  EXPECT_EQ(ReadAudioSongLyrics(sources, request), ktID3v2);
  EXPECT_EQ(LyricLines[0], u"sylttext"_s);
  EXPECT_FALSE(CurrentSong.HaveChords);

  // A .cdg file beside the song outranks the SYLT frame that is still in it. The text of the
  // previous read has to be gone too, since this kind brings no lines of its own.
  test::writeFileBytes(path("all.cdg"), QByteArray(24, '\0'));
  EXPECT_EQ(ReadAudioSongLyrics(sources, request), ktCDG);
  EXPECT_TRUE(LyricLines[0].isEmpty());
}

TEST_F(Cascade, OrderOfTheAudioReaders) {
  struct Case {
    const char* name;
    TAudioLyricsRequest request;
    QStringList found;
    TKarType kind;
    QStringList asked;
  };
  const QString song = path("song.mp3");
  // A reader listed as found but absent from asked shows that the request flags, not the answers,
  // kept it out: in the WAV case sylt would say yes, yet the result is ktNoKar. Lyrics and chords
  // are two separate searches, and each stops at its first yes.
  const std::vector<Case> cases = {
      {"nothing anywhere", {song}, {}, ktNoKar,
       {u"lrc"_s, u"synctext"_s, u"mlive"_s, u"sylt"_s, u"syncchords"_s, u"chordsblock"_s}},
      {"the first that finds wins", {song}, {u"synctext"_s, u"sylt"_s, u"syncchords"_s}, ktZV5Tag,
       {u"lrc"_s, u"synctext"_s, u"syncchords"_s}},
      {"a WAV is not searched for producer blocks, SYLT or the chord block", {song, true}, {u"sylt"_s}, ktNoKar,
       {u"lrc"_s, u"synctext"_s, u"syncchords"_s}},
      {"neither is a package", {song, false, true}, {u"mlive"_s}, ktNoKar,
       {u"lrc"_s, u"synctext"_s, u"syncchords"_s}},
      {"probing asks no chords", {song, false, false, true}, {u"mlive"_s}, krMLIVE,
       {u"lrc"_s, u"synctext"_s, u"mlive"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fakes of all cases append to the same list, so it has to be emptied before each run.
    asked.clear();
    EXPECT_EQ(ReadAudioSongLyrics(fakes(c.found), c.request), c.kind);
    EXPECT_EQ(asked, c.asked);
  }
  // A table with empty slots: readers not built yet find nothing.
  EXPECT_EQ(ReadAudioSongLyrics(TLyricsSources{}, {song}), ktNoKar);
}

TEST_F(Cascade, MidiSteps) {
  // Both numbers are captured by reference, so changing them later changes what the fakes below
  // answer without building a new table.
  int syncroEntries = 10, detected = 5;
  TLyricsSources s;
  s.ReadMidiKaraokeMarks = [] { return ktNoKar; };
  s.ReadSyncroMidi = [&](const QString&) {
    // The fake fills the model with as many entries as it reports, because finishing the song
    // later builds SyllableTimes from SyncLyrics.
    SyncLyrics.assign(std::size_t(syncroEntries), AUDIO_MARK{100, u"la"_s});
    return syncroEntries;
  };
  s.DetectMidiChords = [&](audio::Handle) { return detected; };

  EXPECT_EQ(ReadMidiSongLyrics(s, true), ktNoKar);  // 10 entries are not enough
  syncroEntries = 11;
  EXPECT_EQ(ReadMidiSongLyrics(s, true), ktSysex);

  // With false the same 11 entries are not reported here; the system-exclusive lines are left to
  // FinishMidiSongLyrics, which then sets ktSysex.
  EXPECT_EQ(ReadMidiSongLyrics(s, false), ktNoKar);
  ChordCount = 2;
  FinishMidiSongLyrics(s, 1, ccIfMissing);
  EXPECT_EQ(CurrentSong.KarType, ktSysex);
  // The leading 0 plus 11 entries make 12; entries that share the time 100 are not merged.
  EXPECT_EQ(SyllableTimes.size(), 12u);
  EXPECT_EQ(ChordCount, 5);  // two chords of the file: detection replaces them
  EXPECT_TRUE(CurrentSong.HaveChords);

  // Three chords of the file are enough for ccIfMissing to keep them, while ccAlways replaces them
  // with the 5 detected ones, and ccNone leaves the count at 0.
  const std::vector<std::tuple<int, TChordCalc, int>> chordCases = {
      {3, ccIfMissing, 3}, {3, ccAlways, 5}, {0, ccNone, 0}};
  for (const auto& [fileChords, calc, expected] : chordCases) {
    ChordCount = fileChords;
    FinishMidiSongLyrics(s, 1, calc);
    EXPECT_EQ(ChordCount, expected) << fileChords << " " << int(calc);
  }
  s.ReadMidiKaraokeMarks = [] { return ktLyrics; };
  syncroEntries = 50;
  EXPECT_EQ(ReadMidiSongLyrics(s, false), ktLyrics);
  FinishMidiSongLyrics(s, 1, ccNone);
  EXPECT_EQ(CurrentSong.KarType, ktLyrics);  // lyric marks never reach the system-exclusive reader
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

using namespace Qt::StringLiterals;

TEST(LyricsLayer, SongStartReachesTheReadersThroughTheSeam) {
  test::resetLyricModel();
  test::TempDir tmp;
  const QString song = QString::fromStdString(tmp.file("seam.mp3"));
  // Neither text carries a line break, so the two syllables join into one line at index 0.
  test::writeFileBytes(song, test::fakeAudio() + ToCodePageBytes(u"<ZV5SYNCT>1000|through|2000|seam|0||/<ZV5SYNCT>"_s));
  CurrentSong.filename = song;
  TLyricsLayer& layer = InstallLyricsLayer();
  EXPECT_EQ(Lyrics().ReadAudioLyrics(song, false, false, false), ktZV5Tag);
  EXPECT_EQ(LyricLines[0], u"throughseam"_s);
  EXPECT_EQ(Lyrics().CountSysexLyricLines(song), 0);  // an MP3 holds no system-exclusive lines
  // The layer is shared with other tests, so the real reader is kept aside and put back after the
  // fake has answered. The fake's 12 coming through shows that the table is consulted at the time
  // of the call, not copied on installation.
  const auto reader = layer.sources().ReadSyncroMidi;
  layer.sources().ReadSyncroMidi = [](const QString&) { return 12; };
  EXPECT_EQ(Lyrics().CountSysexLyricLines(song), 12);
  layer.sources().ReadSyncroMidi = reader;
  EXPECT_TRUE(Lyrics().ReadGeobFrame(song).empty());
  // The services are taken out again so that later tests do not reach these readers through the
  // seam.
  InstallLyricsServices(nullptr);
  test::resetLyricModel();
}

}  // namespace
}  // namespace zv
