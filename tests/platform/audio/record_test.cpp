// Recording where the machine has no input device: every call fails with a code, nothing stays open.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>
#include <portaudio.h>

#include <thread>
#include <vector>

namespace zv::test {
namespace {

using namespace zv::audio;

// PortAudio that does not start counts as no input, so the test then runs instead of skipping.
// Pa_Terminate is due only after a Pa_Initialize that succeeded, hence the early return before it.
bool machineHasInput() {
  DeviceInfo info;
  getDeviceInfo(1, info);  // lets the engine quiet ALSA before PortAudio is asked
  if (Pa_Initialize() != paNoError) return false;
  const bool has = Pa_GetDefaultInputDevice() != paNoDevice;
  Pa_Terminate();
  return has;
}

TEST(RecordTest, WithoutAnInputDeviceEveryCallFailsCleanly) {
  if (machineHasInput()) GTEST_SKIP() << "this machine has an input device";
  int delivered = 0;
  const RecordProc proc = [&](Handle, const float*, int) { return ++delivered, true; };

  for (int round = 0; round < 2; ++round) {  // a failed start leaves nothing behind to trip the next
    SCOPED_TRACE(round);
    EXPECT_FALSE(recordInit(-1));
    EXPECT_EQ(errorCode(), kErrDevice);
    EXPECT_FALSE(recordInit(0));
    EXPECT_EQ(errorCode(), kErrDevice);
    // With both opens refused there is no device to record from, so the start and the free report
    // kErrInit, not the kErrDevice of the opens.
    EXPECT_EQ(recordStart(22050, 1, proc), 0u);
    EXPECT_EQ(errorCode(), kErrInit);
    EXPECT_FALSE(recordFree());
    EXPECT_EQ(errorCode(), kErrInit);
  }
  EXPECT_EQ(delivered, 0);
}

TEST(RecordTest, ManualCaptureDeviceRunsTheProcedureOnTheCallersThreadUntilStopped) {
  ASSERT_TRUE(recordInit(-1, kDeviceManual));
  EXPECT_FALSE(recordInit(-1, kDeviceManual));
  EXPECT_EQ(errorCode(), kErrAlready);
  const float none[1] = {0.0f};
  EXPECT_FALSE(recordFeed(none, 1)) << "nothing recording yet";

  std::vector<float> got;
  const auto caller = std::this_thread::get_id();
  bool sameThread = true;
  const Handle h = recordStart(22050, 1, [&](Handle, const float* s, int frames) {
    // Once false it stays false, so a single call from another thread is enough to fail the check
    // at the end.
    sameThread = sameThread && std::this_thread::get_id() == caller;
    // One channel makes a frame one float, so s + frames is the end of the block; stereo would
    // need twice that.
    got.insert(got.end(), s, s + frames);
    return true;
  });
  ASSERT_NE(h, 0u);
  const float block[3] = {0.25f, -0.5f, 1.0f};
  EXPECT_TRUE(recordFeed(block, 3));
  // Only the first two of the three samples go in, so got ends with 3 + 2 = 5 values.
  EXPECT_TRUE(recordFeed(block, 2));
  EXPECT_TRUE(channelStop(h));
  EXPECT_FALSE(recordFeed(block, 3)) << "a stopped recording takes nothing";
  EXPECT_EQ(got, (std::vector<float>{0.25f, -0.5f, 1.0f, 0.25f, -0.5f}));
  EXPECT_TRUE(sameThread);
  EXPECT_FALSE(channelStop(h)) << "stopped once";

  // A procedure that returns false ends its recording.
  int calls = 0;
  ASSERT_NE(recordStart(22050, 1, [&](Handle, const float*, int) { return ++calls, false; }), 0u);
  // The feed that meets the false still succeeds; the next one finds no recording, so calls stays
  // at 1.
  EXPECT_TRUE(recordFeed(block, 3));
  EXPECT_FALSE(recordFeed(block, 3));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(recordFree());
  EXPECT_FALSE(recordFeed(block, 3));
}

}  // namespace
}  // namespace zv::test
