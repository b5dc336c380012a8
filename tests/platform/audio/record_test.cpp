// Recording where the machine has no input device: every call fails with a code, nothing stays open.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>
#include <portaudio.h>

namespace zv::test {
namespace {

using namespace zv::audio;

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
    EXPECT_EQ(recordStart(22050, 1, proc), 0u);
    EXPECT_EQ(errorCode(), kErrInit);
    EXPECT_FALSE(recordFree());
    EXPECT_EQ(errorCode(), kErrInit);
  }
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace zv::test
