// Routing of the player's streams to the main device and the four further outputs.
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class AudioRoutingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    for (int d : {1, 2, 3}) ASSERT_TRUE(audio::init(d, audio::kSampleRate, audio::kDeviceManual));
    ID_AUDIODEVICE = 1;
    // The modes are globals, so they are reset here to keep one test's setting from reaching the
    // next.
    METROAUDIO_MODE = 0;
    SECONDAUDIO_MODE = 0;
    CreateAudioRouting(false);
    test::writeWav16(dir.file("a.wav"), test::sine16(440, 0.5, 4410, 44100, 2), 44100, 2);
  }
  void TearDown() override {
    CreateAudioRouting(true);
    // The handles are cleared along with the streams, so no later test finds a handle whose stream
    // is gone.
    PlayerStreams = {};
    TrackStreams = {};
    audio::freeAll();
  }
  audio::Handle stream() { return audio::streamCreateFile(dir.file("a.wav"), 0); }
  static float pan(audio::Handle h) {
    // 99 lies outside the pan range of -1 to 1, so a read that leaves the value untouched fails
    // the comparison.
    float p = 99.0f;
    audio::channelGetAttribute(h, audio::Attrib::Pan, p);
    return p;
  }
  test::TempDir dir;
};

TEST_F(AudioRoutingTest, RoutingNumbersPickDeviceAndSide) {
  // In the pair, the first number picks the device and the second the side, 1 for left and 2 for
  // right. SetRouting counts from 0 but ApplyChannelRouting takes the output number, so entry 2 is
  // reached as 3.
  AudioRouting->SetRouting(2, {1, 2});  // output 3: the main device, right side
  AudioRouting->SetRouting(3, {3, 1});  // output 4: device 3, left side
  const audio::Handle a = stream(), b = stream(), c = stream();
  AudioRouting->ApplyChannelRouting(a, 3);
  AudioRouting->ApplyChannelRouting(b, 4);
  AudioRouting->ApplyChannelRouting(c, 9);  // ignored
  EXPECT_EQ(audio::channelGetDevice(a), 1);
  EXPECT_FLOAT_EQ(pan(a), 1.0f);
  EXPECT_EQ(audio::channelGetDevice(b), 3);
  EXPECT_FLOAT_EQ(pan(b), -1.0f);
  EXPECT_FLOAT_EQ(pan(c), 0.0f);
  // The entries run from 0 to 3. Going outside them throws here, whereas an unknown output number
  // in ApplyChannelRouting just leaves the stream alone.
  EXPECT_THROW(AudioRouting->GetRouting(4), std::out_of_range);
  EXPECT_THROW(AudioRouting->SetRouting(-1, {}), std::out_of_range);
}

TEST_F(AudioRoutingTest, SplitDeviceModesPutMusicAndClickOnOppositeSides) {
  struct Case {
    int metro, second;
    // Metro mode 1 puts the music left and the click right, and mode 2 swaps them. The companion
    // goes with the click when the second mode is 1 and with the music when it is 0.
    float music, click, companion;
  } cases[] = {{1, 1, -1.0f, 1.0f, 1.0f}, {1, 0, -1.0f, 1.0f, -1.0f}, {2, 0, 1.0f, -1.0f, 1.0f}};
  for (const auto& c : cases) {
    METROAUDIO_MODE = c.metro;
    SECONDAUDIO_MODE = c.second;
    // Slot 0 makes PlayerStreams[0] the music. The click has its fixed place at [2] and the
    // companion at TrackStreams[15].
    CurrentPlayerSlot = 0;
    PlayerStreams = {stream(), 0, stream()};
    TrackStreams[15] = stream();
    AudioRouting->ApplyMasterAudioRouting();
    EXPECT_FLOAT_EQ(pan(PlayerStreams[0]), c.music) << c.metro << "/" << c.second;
    EXPECT_FLOAT_EQ(pan(PlayerStreams[2]), c.click) << c.metro << "/" << c.second;
    EXPECT_FLOAT_EQ(pan(TrackStreams[15]), c.companion) << c.metro << "/" << c.second;
  }
}

TEST_F(AudioRoutingTest, ClickAndCompanionToARoutedOutput) {
  // Mode 3 takes the click to entry 0, here device 2 on the right. The companion follows it, while
  // the music stays on main device 1.
  AudioRouting->SetRouting(0, {2, 2});
  METROAUDIO_MODE = 3;
  SECONDAUDIO_MODE = 1;
  PlayerStreams = {stream(), 0, stream()};
  TrackStreams[15] = stream();
  AudioRouting->ApplyMasterAudioRouting();
  EXPECT_EQ(audio::channelGetDevice(PlayerStreams[2]), 2);
  EXPECT_FLOAT_EQ(pan(PlayerStreams[2]), 1.0f);
  EXPECT_EQ(audio::channelGetDevice(TrackStreams[15]), 2);
  EXPECT_EQ(audio::channelGetDevice(PlayerStreams[0]), 1);
}

TEST_F(AudioRoutingTest, DeviceListEntryIsTheDeviceNumber) {
  int selected = -1;
  ID_AUDIODEVICE = 1;
  const QStringList names = GetOutputDevices(selected);
  // This must be an ASSERT, because names[0] on an empty list would be out of bounds.
  ASSERT_GE(names.size(), 1);
  EXPECT_EQ(names[0], "No sound");  // entry n is device n
  EXPECT_EQ(names.count("No sound"), 1);
  EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace zv
