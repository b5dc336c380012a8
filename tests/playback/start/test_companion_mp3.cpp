// The Mp3+ companion: the second song in a GEOB frame, opened beside the main stream.
#include "../log_capture.h"
#include "playback/services/lyrics_services.h"
#include "playback/start/companion_mp3.h"
#include "playback/state/player_state.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Feeds chosen bytes to the companion loader in place of a GEOB frame read from a song.
// LoadCompanionMp3() frees the earlier companion, then opens the new bytes as a stream in
// TrackStreams[kCompanionStream] and sets CompanionActive to match. The song name passed in needs
// no file behind it, because the substitute service ignores it.
struct GeobFrame : LyricsServices {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> ReadGeobFrame(const QString&) override { return bytes; }
};

class Companion : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    previous = InstallLyricsServices(&geob);
    test::writeWav16(dir.file("second.wav"), test::sine16(440, 0.5, 4410, 44100, 2), 44100, 2);
    song = test::readBytes(dir.file("second.wav"));
  }
  void TearDown() override {
    // The companion is a stream of the audio engine, so it goes before freeAll() shuts the engine
    // down.
    FreeCompanionMp3();
    InstallLyricsServices(previous);
    audio::freeAll();
  }
  test::TempDir dir;
  GeobFrame geob;
  LyricsServices* previous = nullptr;
  std::vector<std::uint8_t> song;
};

TEST_F(Companion, FrameWithASongOpensTheCompanionAndReplacesTheOldOne) {
  test::LogCapture log;
  geob.bytes = song;
  LoadCompanionMp3("song.mp3");
  const audio::Handle first = TrackStreams[kCompanionStream];
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(CompanionActive);
  EXPECT_GT(audio::channelGetLength(first), 0);
  EXPECT_TRUE(log.lines().contains(" log: Mp3+ find"));
  EXPECT_TRUE(log.lines().contains(" log: Mp3+ loaded"));

  LoadCompanionMp3("song.mp3");
  EXPECT_NE(TrackStreams[kCompanionStream], first);
  // A length of -1 is the engine's answer for a handle that is no longer valid.
  EXPECT_EQ(audio::channelGetLength(first), -1);  // freed, not leaked
}

TEST_F(Companion, SmallOrBrokenFramesLeaveNoCompanion) {
  // 0 stands for a song without a frame, 1024 is the largest size still refused unread, and 5000
  // passes that limit but fails to open as audio.
  for (std::size_t size : {std::size_t(0), std::size_t(1024), std::size_t(5000)}) {
    geob.bytes.assign(size, 0x55);  // not a song at all
    LoadCompanionMp3("song.mp3");
    EXPECT_EQ(TrackStreams[kCompanionStream], 0u) << size;
    EXPECT_FALSE(CompanionActive) << size;
  }
  geob.bytes = song;
  geob.bytes.resize(1024);  // the first 1024 bytes of a song are still too few
  LoadCompanionMp3("song.mp3");
  EXPECT_FALSE(CompanionActive);
}

}  // namespace
}  // namespace zv
