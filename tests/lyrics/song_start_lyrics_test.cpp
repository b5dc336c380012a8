// Song start asks the lyrics layer's readers: a WAV with an LRC beside it, an MP3 with a sync-text block
// and an MP3 with the outside producer's blocks start with their lyrics (and chords) in place and their
// syllable times built.
#include "lyrics/lyric_queries.h"
#include "lyrics/lyrics_layer.h"
#include "../playback/log_capture.h"
#include "platform/audio/audio.h"
#include "playback/start/side_paths.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/song_markers.h"
#include "producer_fixtures.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Each test writes real files into its own temporary folder, starts them with PlaySongAt and then
// reads the outcome from the player's globals: CurrentSong, SyllableTimes, LyricLines and the
// chord table. Because those globals outlive a test, SetUp opens the audio device, resets the
// options and installs the lyrics layer before a song starts, and TearDown takes this down again.
// The cases run from a side file through appended blocks to a song with neither, then cover the
// lookup of side files and stored markers.
class SongStartLyrics : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    SET_DEFAULT_OPTIONS();
    FAST_AUDIO = false;
    InstallLyricsLayer();
  }
  void TearDown() override {
    InstallLyricsServices(nullptr);
    // The stream record is emptied before the audio library frees everything, so no handle from
    // this test is left in it for the next one.
    PlayerStreams = {};
    audio::freeAll();
    // Events still queued are delivered here, while the temporary folder exists, and not in the
    // middle of the next test.
    QCoreApplication::processEvents();
  }
  test::TempDir dir;
};

TEST_F(SongStartLyrics, WavWithLrcBesideIt) {
  const std::string wav = dir.file("song.wav");
  test::writeWav16(wav, test::sine16(440, 0.3, 44100 * 3, 44100, 2), 44100, 2);
  QFile lrc(QString::fromStdString(dir.file("song.lrc")));
  ASSERT_TRUE(lrc.open(QIODevice::WriteOnly));
  lrc.write("[00:00.50]First line\n[00:01.50]Second line\n");
  lrc.close();
  PlaySongAt(0, QString::fromStdString(wav));
  EXPECT_EQ(CurrentSong.KarType, ktLRC);
  // The two lines give at least 0, 500 and 1500, counting the leading 0 that the MP3 test below
  // spells out in full.
  EXPECT_GE(SyllableTimes.size(), 3u);
  // 700 ms lies between the line times 500 and 1500. The query also moves CurrentLineIndex, so the
  // index must be read after this call and before the one at 1600.
  EXPECT_EQ(GetSungTextAt(700), "First line");
  const int first = CurrentLineIndex;
  EXPECT_EQ(LyricLines[std::size_t(first)], "First line");
  EXPECT_EQ(GetSungTextAt(1600), "Second line");
  EXPECT_EQ(CurrentLineIndex, first + 1);
}

TEST_F(SongStartLyrics, Mp3WithTheProducersBlocks) {
  if (!test::haveTool("lame")) GTEST_SKIP() << "lame is missing";
  const std::string wav = dir.file("src.wav");
  test::writeWav16(wav, test::sine16(440, 0.3, 44100 * 2, 44100, 2), 44100, 2);
  const QString mp3 = QString::fromStdString(dir.file("producer.mp3"));
  ASSERT_TRUE(test::runTool("lame --quiet -b 64 '" + wav + "' '" + mp3.toStdString() + "'"));
  QFile f(mp3);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The bare MP3 is kept in memory so that both variants below are built from the same sound and
  // never carry each other's block.
  const QByteArray audioBytes = f.readAll();
  f.close();

  QStringList lines;
  for (int i = 1; i <= 6; ++i) lines << QStringLiteral("[00:0%1.00]Line %1").arg(i);
  test::writeFileBytes(mp3, audioBytes + test::lyricsBlock(test::plainLines(lines)));
  PlaySongAt(0, mp3);
  EXPECT_NE(CurrentStream(), 0u);
  EXPECT_EQ(CurrentSong.KarType, krMLIVE);
  // A 0 stands before the six line times.
  EXPECT_EQ(SyllableTimes, (std::vector<std::uint32_t>{0, 1000, 2000, 3000, 4000, 5000, 6000}));
  EXPECT_EQ(GetSungTextAt(2500), "Line 2");
  EXPECT_FALSE(CurrentSong.HaveChords);

  // The chord block, with a step that hands its input back in place of the producer's descrambler.
  test::IdentityDescramble step;
  // The file is rewritten from the bare audio, so the lyrics block is gone and only chords are
  // left to find.
  test::writeFileBytes(mp3, audioBytes + test::chordsBlock(test::scrambledLines(
                                             {QStringLiteral("[00:01.00]Am"), QStringLiteral("[00:02.50]G"),
                                              QStringLiteral("-- the producer's own line --")})));
  PlaySongAt(0, mp3);
  EXPECT_NE(CurrentStream(), 0u);
  // The first start left krMLIVE here, so this also shows that a new start resets the type. Chords
  // alone do not make a song a karaoke one.
  EXPECT_EQ(CurrentSong.KarType, ktNoKar);
  ASSERT_TRUE(CurrentSong.HaveChords);
  // The block has three lines, but the last has no time and gives no chord.
  EXPECT_EQ(ChordCount, 2);
  EXPECT_EQ(ChordTimeline[1].pos, 2500u);
  EXPECT_EQ(ChordTimeline[1].text, "G");
}

TEST_F(SongStartLyrics, SongWithoutLyricsStaysNoKar) {
  const std::string wav = dir.file("plain.wav");
  test::writeWav16(wav, test::sine16(440, 0.3, 44100, 44100, 2), 44100, 2);
  PlaySongAt(0, QString::fromStdString(wav));
  EXPECT_EQ(CurrentSong.KarType, ktNoKar);
  EXPECT_FALSE(CurrentSong.HaveChords);
  // Finding no lyrics must not keep the song from playing.
  EXPECT_NE(CurrentStream(), 0u);
}

// Side files are found whatever the case of their extension, by the cascade and by song start alike.
TEST_F(SongStartLyrics, SideFilesWithTheirExtensionInAnotherCase) {
  // The capture has to exist before the first song starts, since the loop looks for lines logged
  // during the start.
  test::LogCapture log;
  const struct {
    const char* song;
    const char* side;
    TKarType expected;
  } cases[] = {
      {"LOUD.WAV", "LOUD.CDG", ktCDG},
      {"Mixed.wav", "Mixed.Cdg", ktCDG},
      {"Words.WAV", "Words.LRC", ktLRC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    const std::string wav = dir.file(c.song);
    test::writeWav16(wav, test::sine16(440, 0.3, 44100 * 2, 44100, 2), 44100, 2);
    QFile side(QString::fromStdString(dir.file(c.side)));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write(c.expected == ktLRC ? "[00:00.50]First line of the song\n[00:01.50]Second line\n" : QByteArray(2400, 0));
    // Closing writes the buffered bytes to disk before song start reads the file.
    side.close();
    PlaySongAt(0, QString::fromStdString(wav));
    EXPECT_EQ(CurrentSong.KarType, c.expected);
    if (c.expected == ktCDG) {
      // The logged path must have the spelling the file was created with, not one put together
      // from a lower-case extension.
      EXPECT_TRUE(log.lines().contains(" log: " + side.fileName())) << "the graphics opened";
    }
  }
  EXPECT_EQ(FindSongSideFile(QString::fromStdString(dir.file("Mixed.wav")), "cdg"), QString::fromStdString(dir.file("Mixed.Cdg")));
  EXPECT_TRUE(FindSongSideFile(QString::fromStdString(dir.file("mixed.wav")), "cdg").isEmpty()) << "the name itself keeps its case";
}

// The markers stored in a song's sync text are there when it starts: a WAV's side file, a video's too.
TEST_F(SongStartLyrics, StoredMarkersAreReadAtTheStart) {
  const QString oldStore = StoreFolder;
  StoreFolder = QString::fromStdString(dir.path().string()) + "/store";
  QDir().mkpath(StoreFolder);
  const std::string wav = dir.file("marked.wav");
  test::writeWav16(wav, test::sine16(440, 0.3, 44100 * 3, 44100, 2), 44100, 2);
  const std::string video = dir.file("clip.mp4");
  // These bytes are no playable video, so the markers must arrive without the clip being decoded.
  test::writeBytes(video, std::vector<std::uint8_t>(1000, 0));
  for (const char* name : {"marked.wav", "clip.mp4"}) {
    // The store name keeps the song's own extension: marked.wav becomes marked.wav.ztx. Each file
    // is closed when ztx goes out of scope, so both are on disk before the first start.
    QFile ztx(StoreFolder + "/" + name + ".ztx");
    ASSERT_TRUE(ztx.open(QIODevice::WriteOnly));
    ztx.write("<ZV5LOCAT>1500|Verse|2500|Chorus|/<ZV5LOCAT>");
  }
  for (const std::string& song : {wav, video}) {
    SCOPED_TRACE(song);
    PlaySongAt(0, QString::fromStdString(song));
    ASSERT_EQ(SongMarkerCount, 2);
    EXPECT_EQ(SongMarkers[1].Position, 2500);
    EXPECT_EQ(SongMarkers[1].Name, "Chorus");
  }
  StoreFolder = oldStore;
}

}  // namespace
}  // namespace zv
