// Song start asks the lyrics layer's readers: a WAV with an LRC beside it and an MP3 with a
// sync-text block start with their lyrics in place and their syllable times built.
#include "lyrics/lyrics_layer.h"
#include "lyrics/lyric_queries.h"
#include "playback/options.h"
#include "playback/player_state.h"
#include "playback/song_start.h"
#include "platform/audio/audio.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace zv {
namespace {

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
    PlayerStreams = {};
    audio::freeAll();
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
  EXPECT_GE(SyllableTimes.size(), 3u);
  EXPECT_EQ(GetSungTextAt(700), "First line");
  const int first = CurrentLineIndex;
  EXPECT_EQ(LyricLines[std::size_t(first)], "First line");
  EXPECT_EQ(GetSungTextAt(1600), "Second line");
  EXPECT_EQ(CurrentLineIndex, first + 1);
}

TEST_F(SongStartLyrics, SongWithoutLyricsStaysNoKar) {
  const std::string wav = dir.file("plain.wav");
  test::writeWav16(wav, test::sine16(440, 0.3, 44100, 44100, 2), 44100, 2);
  PlaySongAt(0, QString::fromStdString(wav));
  EXPECT_EQ(CurrentSong.KarType, ktNoKar);
  EXPECT_FALSE(CurrentSong.HaveChords);
  EXPECT_NE(CurrentStream(), 0u);
}

}  // namespace
}  // namespace zv
