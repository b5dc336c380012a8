// The karaoke text of MIDI songs read from their lyric and text events: lines, times and chords of a
// karaoke fixture, the thresholds between lyric events, text events and nothing, the syncs the reader
// leaves on the stream, and the whole road through song start.
#include "lyrics/lyric_queries.h"
#include "lyrics/lyrics_layer.h"
#include "lyrics/midi_karaoke_marks.h"
#include "lyrics_fixtures.h"
#include "syncro_fixtures.h"
#include "../playback/player_fixture.h"
#include "../playback/qstring_print.h"
#include "playback/start/song_start.h"

#include <string>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using test::Entries;
using test::SmfTrack;

constexpr std::uint32_t kUnit = 240;  // ticks of 250 ms at 480 per quarter and 120 BPM

// (time in 250 ms units, text) as meta events of one kind.
using Marks = std::vector<std::pair<std::uint32_t, std::string>>;

SmfTrack& addMarks(SmfTrack& t, int metaType, const Marks& marks) {
  for (const auto& [unit, text] : marks) t.meta(unit * kUnit, metaType, text);
  return t;
}

// A karaoke song in the usual layout: a tempo and notes track, and the words on a track of their own.
const Marks kKaraokeLyrics = {
    {0, "@KMIDI KARAOKE FILE"}, {0, "@TSing along"}, {1, "%C"}, {1, "Hel"}, {2, "lo "}, {3, "world\r"},
    {4, "%G"}, {4, "Sec"}, {5, "ond"}, {6, "/Third"}, {7, " line"}, {8, "\\Fourth"}, {9, " verse"},
    {10, "\r"}, {11, "%Am"}, {11, "Fifth"}, {12, " end"}};

class MidiKaraokeMarks : public test::PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    test::resetLyricModel();
    ClearSyncHandles();
  }
  void TearDown() override {
    test::resetLyricModel();
    ClearSyncHandles();
    PlayerTest::TearDown();
  }
  static void ClearSyncHandles() {
    for (auto* s : {&TimeSigSyncHandle, &NoteSyncHandle, &ProgramSyncHandle, &TempoSyncHandle, &EventSyncHandle})
      *s = 0;
  }

  std::string karaokeSong(const std::string& name, const Marks& lyrics, const Marks& texts = {}) {
    SmfTrack conductor, words;
    conductor.tempo(0, 500000).timeSignature(0, 4, 2).timeSignature(4 * kUnit, 3, 2).program(0, 2, 0);
    conductor.note(2 * kUnit, kUnit, 2, 64, 77).end(16 * kUnit);
    addMarks(words, 5, lyrics);
    addMarks(words, 1, texts);
    return midiSong(name, {conductor, words});
  }
  // The song as the current player stream, read.
  TKarType read(const std::string& path) {
    PlayerStreams[0] = audio::midiStreamCreateFile(path, 0);
    EXPECT_NE(PlayerStreams[0], 0u);
    return ReadMidiKaraokeMarks();
  }
  static std::vector<QString> lines(int count) {
    return std::vector<QString>(LyricLines.begin(), LyricLines.begin() + count);
  }
  static Entries chords() {
    return test::entriesOf(std::vector<AUDIO_MARK>(ChordTimeline.begin(), ChordTimeline.begin() + ChordCount));
  }
  // `n` syllables of lyric events, a new line every four, 250 ms apart from `first`.
  static Marks syllables(int n, std::uint32_t first = 0, const std::string& text = "la ") {
    Marks m;
    for (int i = 0; i < n; ++i) m.push_back({first + std::uint32_t(i), (i % 4 == 0 && i ? "/" : "") + text});
    return m;
  }
};

TEST_F(MidiKaraokeMarks, KaraokeFileGivesLinesTimesAndChords) {
  EXPECT_EQ(read(karaokeSong("song.kar", kKaraokeLyrics)), ktLyrics);
  const QString lf = u"\n"_s;
  // Breaks after a CR-ended syllable and after a lone CR, and before "/" and "\" lines, each timed with
  // the first syllable of the line it opens.
  const Entries expected = {{250, u"Hel"_s},    {500, u"lo "_s},     {750, u"world"_s}, {1000, lf},
                            {1000, u"Sec"_s},   {1250, u"ond"_s},    {1500, lf},        {1500, u"Third"_s},
                            {1750, u" line"_s}, {2000, lf},          {2000, u"Fourth"_s}, {2250, u" verse"_s},
                            {2750, lf},         {2750, u"Fifth"_s},  {3000, u" end"_s}};
  EXPECT_EQ(test::entriesOf(SyncLyrics), expected);
  EXPECT_EQ(SyncLyricCount, int(expected.size()));
  EXPECT_EQ(lines(6), (std::vector<QString>{u"Hello world"_s, u"Second"_s, u"Third line"_s, u"Fourth verse"_s,
                                            u"Fifth end"_s, QString()}));
  EXPECT_EQ(SyllableTimes,
            (std::vector<std::uint32_t>{0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2750, 3000}));
  EXPECT_EQ(CurrentLineIndex, 0);
  EXPECT_FALSE(LineBreakPending);

  EXPECT_EQ(chords(), (Entries{{250, u"C"_s}, {1000, u"G"_s}, {2750, u"Am"_s}}));
  EXPECT_TRUE(CurrentSong.HaveChords);
  EXPECT_EQ(ChordNotation, -1);
  EXPECT_EQ(ChordNameCount, 3);

  // The sung text walks the same line numbers, and a line's last syllable is sung on its own line.
  EXPECT_EQ(GetSungTextAt(800), u"Hello world"_s);
  EXPECT_EQ(CurrentLineIndex, 0);
  EXPECT_EQ(GetSungTextAt(1100), u"Sec"_s);
  EXPECT_EQ(CurrentLineIndex, 1);
  EXPECT_EQ(GetSungTextAt(1800), u"Third line"_s);
  EXPECT_EQ(CurrentLineIndex, 2);
}

TEST_F(MidiKaraokeMarks, ThresholdsBetweenLyricEventsTextEventsAndNothing) {
  const Marks lyricChords = {{0, "%D"}, {40, "%E"}};
  Marks withChords = syllables(12);
  withChords.insert(withChords.end(), lyricChords.begin(), lyricChords.end());
  Marks textSyllables = syllables(44, 1, "text ");
  textSyllables.push_back({20, "%F"});
  struct Case {
    const char* name;
    Marks lyrics, texts;
    TKarType kind;
    QString firstLine;
    Entries chords;
  };
  const std::vector<Case> cases = {
      {"10 lyric events are not enough", syllables(10), {}, ktNoKar, {}, {}},
      {"11 lyric events are", syllables(11), {}, ktLyrics, u"la la la la "_s, {}},
      {"text events give chords to lyric events with few", syllables(44), syllables(21, 0, "X"), ktLyrics,
       u"la la la la "_s, {{0, u"X"_s}, {250, u"X"_s}}},
      {"20 text events give no chords", syllables(44), syllables(20, 0, "X"), ktLyrics, u"la la la la "_s, {}},
      {"lyric events of few lines give way to text events, keeping their chords", withChords, textSyllables,
       ktText, u"text text text text "_s, {{0, u"D"_s}, {5000, u"F"_s}, {10000, u"E"_s}}},
      {"only text events", {}, syllables(21, 0, "text "), ktText, u"text text text text "_s, {}},
      {"20 text events are not enough", {}, syllables(20, 0, "text "), ktNoKar, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::resetLyricModel();
    EXPECT_EQ(read(karaokeSong(std::string(c.name) + ".kar", c.lyrics, c.texts)), c.kind);
    EXPECT_EQ(LyricLines[0], c.firstLine);
    Entries got = chords();
    if (got.size() > c.chords.size()) got.resize(c.chords.size());  // the first few tell the source
    EXPECT_EQ(got, c.chords);
    EXPECT_EQ(CurrentSong.HaveChords, !c.chords.empty());
    audio::streamFree(PlayerStreams[0]);
  }
}

TEST_F(MidiKaraokeMarks, SurplusChordMarksChangeNothingInTheLines) {
  Marks lyrics = syllables(12);
  for (int i = 0; i < 4100; ++i) lyrics.push_back({13, "%C"});
  lyrics.push_back({14, "/last"});
  EXPECT_EQ(read(karaokeSong("many.kar", lyrics)), ktLyrics);
  EXPECT_EQ(ChordCount, 4096);
  EXPECT_EQ(ChordTimeline[4096].pos, kFreeChordPos);
  EXPECT_EQ(LyricLines[2], u"la la la la "_s);
  EXPECT_EQ(LyricLines[3], u"last"_s);
  EXPECT_EQ(test::entriesOf(SyncLyrics).back(), (std::pair<std::uint32_t, QString>{3500, u"last"_s}));
}

TEST_F(MidiKaraokeMarks, MarkBeyondTheLongestTimeIsLeftOut) {
  // The slowest tempo, then a mark at the farthest tick: over a hundred days into the song.
  SmfTrack conductor, words;
  conductor.tempo(0, 500000).tempo(12 * kUnit, 0xFFFFFF);
  addMarks(words, 5, syllables(12)).meta(0x0FFFFFFF, 5, "/never");
  EXPECT_EQ(read(midiSong("far.kar", {conductor, words})), ktLyrics);
  for (const AUDIO_MARK& e : SyncLyrics) EXPECT_FALSE(e.text.contains(u"never"_s)) << e.pos;
  EXPECT_EQ(LyricLines[2], u"la la la la "_s);
}

TEST_F(MidiKaraokeMarks, RepeatedSyllableOnANewLineIsKept) {
  Marks lyrics = syllables(11, 0, "la");
  lyrics.push_back({11, "/la"});
  EXPECT_EQ(read(karaokeSong("repeat.kar", lyrics)), ktLyrics);
  EXPECT_EQ(LyricLines[3], u"la"_s);
  EXPECT_EQ(test::entriesOf(SyncLyrics).back(), (std::pair<std::uint32_t, QString>{2750, u"la"_s}));
}

TEST_F(MidiKaraokeMarks, LineStartingWithABlankAfterItsMarkStartsOnTheWord) {
  Marks lyrics = syllables(11, 0, "la ");
  lyrics.push_back({11, "/ Next"});
  lyrics.push_back({12, " line"});
  EXPECT_EQ(read(karaokeSong("blank.kar", lyrics)), ktLyrics);
  EXPECT_EQ(LyricLines[3], u"Next line"_s);
  const Entries entries = test::entriesOf(SyncLyrics);
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2], (std::pair<std::uint32_t, QString>{2750, u"Next"_s}));
}

TEST_F(MidiKaraokeMarks, SyncsOnTheStreamFollowTheSong) {
  read(karaokeSong("syncs.kar", kKaraokeLyrics));
  for (auto* s : {&TimeSigSyncHandle, &NoteSyncHandle, &ProgramSyncHandle, &TempoSyncHandle, &EventSyncHandle})
    EXPECT_NE(s->load(), 0u);
  ASSERT_TRUE(audio::channelPlay(PlayerStreams[0], false));
  ChannelNoteVelocity[2] = 0;
  BeatsPerBar = 4;
  render(44100 * 3 / 2);  // past the note at 500 ms and the 3/4 at 1 s
  EXPECT_EQ(ChannelNoteVelocity[2], 77);
  EXPECT_EQ(BeatsPerBar, 3);
  EXPECT_EQ(TimeSignatureText.get(), u"3/4"_s);

  // Read again on the same stream: the syncs are replaced, not doubled.
  const audio::Handle firstNoteSync = NoteSyncHandle;
  ReadMidiKaraokeMarks();
  EXPECT_NE(NoteSyncHandle.load(), firstNoteSync);
  EXPECT_FALSE(audio::channelRemoveSync(PlayerStreams[0], firstNoteSync));
}

TEST_F(MidiKaraokeMarks, NoStreamGivesNothing) {
  PlayerStreams[0] = 0;
  EXPECT_EQ(ReadMidiKaraokeMarks(), ktNoKar);
  EXPECT_TRUE(SyncLyrics.empty());
  EXPECT_EQ(NoteSyncHandle.load(), 0u);
  EXPECT_FALSE(CurrentSong.HaveChords);
}

TEST_F(MidiKaraokeMarks, SongStartShowsTheKaraokeText) {
  InstallLyricsLayer().sources() = AvailableLyricsSources();  // other tests change the one layer
  PlaySongAt(0, QString::fromStdString(karaokeSong("start.kar", kKaraokeLyrics)));
  InstallLyricsServices(nullptr);
  EXPECT_EQ(CurrentSong.KarType, ktLyrics);
  EXPECT_TRUE(CurrentSong.HaveChords);
  EXPECT_EQ(LyricLines[0], u"Hello world"_s);
  EXPECT_EQ(LyricLines[4], u"Fifth end"_s);
  EXPECT_NE(NoteSyncHandle.load(), 0u);
}

TEST_F(MidiKaraokeMarks, SongStartReadsSystemExclusiveLinesWhenTheMarksGiveNone) {
  SmfTrack conductor, words;
  conductor.tempo(0, 500000).note(0, 480, 0, 60).end(30 * kUnit);
  addMarks(words, 5, syllables(10));  // too few lyric events
  for (int k = 0; k < 12; ++k) {
    words.sysex(0, test::syncroLine("Line " + std::to_string(k)));
    words.sysex(std::uint32_t(k + 1) * kUnit, test::syncroLineEnd());
  }
  InstallLyricsLayer().sources() = AvailableLyricsSources();  // other tests change the one layer
  PlaySongAt(0, QString::fromStdString(midiSong("sysex.kar", {conductor, words})));
  InstallLyricsServices(nullptr);
  EXPECT_EQ(CurrentSong.KarType, ktSysex);
  EXPECT_EQ(LyricLines[0], u"Line 0"_s);
  EXPECT_EQ(LyricLines[11], u"Line 11"_s);
  // Whole lines: each opens with a break of its own time.
  ASSERT_GE(SyncLyrics.size(), 3u);
  EXPECT_EQ(test::entriesOf({SyncLyrics[0], SyncLyrics[1], SyncLyrics[2]}),
            (Entries{{250, u"Line 0"_s}, {500, u"\n"_s}, {500, u"Line 1"_s}}));
  EXPECT_EQ(SyllableTimes.size(), 13u);
}

TEST(StripLineBreaks, FirstCountStringsOnly) {
  std::array<QString, 4> l{u"a\r\nb"_s, u"\nc\r"_s, u"d\r"_s, u"e\n"_s};
  StripLineBreaks(l, 2, 2);
  EXPECT_EQ(l, (std::array<QString, 4>{u"ab"_s, u"c"_s, u"d\r"_s, u"e\n"_s}));
  StripLineBreaks(l, 2, 9);  // never past the high index
  EXPECT_EQ(l[2], u"d"_s);
  EXPECT_EQ(l[3], u"e\n"_s);
}

}  // namespace
}  // namespace zv
