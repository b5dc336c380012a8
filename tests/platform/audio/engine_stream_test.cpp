// Streams: lengths, positions, seconds, formats, bad input, freed handles.
#include "engine_fixture.h"

#include <fstream>

namespace zv::test {
namespace {

using namespace zv::audio;

// The odd 17 frames make the length 44117, neither whole seconds nor a round block, so a length
// that was rounded or estimated would fail. Lengths and positions count bytes of the engine's
// output, not bytes of the file.
TEST_F(EngineTest, WavLengthAndPositionAreExactInEngineBytes) {
  const Handle h = streamCreateFile(wav("a.wav", 44100 + 17), kStreamDecode);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(channelGetLength(h), (44100 + 17) * kFrameBytes);
  EXPECT_DOUBLE_EQ(channelBytes2Seconds(h, 44100 * kFrameBytes), 1.0);
  EXPECT_EQ(channelSeconds2Bytes(h, 0.5), 22050 * kFrameBytes);

  std::vector<float> buf(1000 * 2);
  EXPECT_EQ(channelGetData(h, buf.data(), 1000 * kFrameBytes), 1000 * kFrameBytes);
  EXPECT_EQ(channelGetPosition(h), 1000 * kFrameBytes);
  // The target lies inside the 44117 frames and the one tried below at 50000 lies beyond them, so
  // one seek must land exactly and the other must be refused with kErrPosition.
  ASSERT_TRUE(channelSetPosition(h, 30000 * kFrameBytes, kPosScan));
  EXPECT_EQ(channelGetPosition(h), 30000 * kFrameBytes);
  EXPECT_DOUBLE_EQ(channelGetPositionSeconds(h), 30000.0 / 44100);
  EXPECT_FALSE(channelSetPosition(h, 50000 * kFrameBytes));  // past the end
  EXPECT_EQ(errorCode(), kErrPosition);
}

// The source is 22050 mono frames at 22050 Hz, which is one second, so the engine must report
// 44100 stereo frames. A pitch still near 440 Hz shows that the samples were resampled and not
// merely relabelled.
TEST_F(EngineTest, MonoAndOtherRatesArriveAsStereoAt44100) {
  const Handle h = streamCreateFile(wav("m.wav", 22050, 440.0, 22050, 1), kStreamDecode);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(channelGetLength(h), 44100 * kFrameBytes);
  std::vector<float> buf(44100 * 2);
  const std::int64_t got = channelGetData(h, buf.data(), std::int64_t(buf.size() * sizeof(float)));
  // The length above is exact, but the amount delivered may differ by up to 64 frames.
  EXPECT_NEAR(double(got), 44100.0 * kFrameBytes, 64.0 * kFrameBytes);
  EXPECT_NEAR(frequency(buf, 1000), 440.0, 3.0);
  EXPECT_FLOAT_EQ(buf[20000], buf[20001]);  // both sides carry the mono channel
}

// With kSample16 every byte count is in the file's own format: 22050 mono frames of two bytes make
// 44100 bytes, or one second. Code that applies kFrameBytes to such a handle would get wrong
// offsets.
TEST_F(EngineTest, SixteenBitDecodeKeepsTheFilesOwnFormat) {
  const Handle h = streamCreateFile(wav("m.wav", 22050, 440.0, 22050, 1), kSample16);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(channelGetLength(h), 22050 * 2);  // 2 bytes a frame: 16-bit mono
  EXPECT_DOUBLE_EQ(channelBytes2Seconds(h, 22050 * 2), 1.0);
  std::vector<std::int16_t> samples(22050);
  EXPECT_EQ(channelGetData(h, samples.data(), 22050 * 2), 22050 * 2);
  // 16384 is half of the 16-bit full scale of 32768; the tolerance of 2 leaves room for rounding.
  EXPECT_NEAR(*std::max_element(samples.begin(), samples.end()), 16384, 2);
  EXPECT_FALSE(channelPlay(h, false));  // not a playable stream
  ChannelInfo info;
  ASSERT_TRUE(channelGetInfo(h, info));
  EXPECT_EQ(info.freq, 22050);
  EXPECT_EQ(info.chans, 1);
  EXPECT_TRUE(info.flags & kSample16);
  streamFree(h);
  EXPECT_FALSE(channelGetInfo(h, info));
  EXPECT_EQ(errorCode(), kErrHandle);
  // The same source opened with kStreamDecode must report kSampleRate and kChannels, so the native
  // format belongs to the kSample16 flag and not to the file.
  const Handle engine = streamCreateFile(wav("m.wav", 22050, 440.0, 22050, 1), kStreamDecode);
  ASSERT_TRUE(channelGetInfo(engine, info));
  EXPECT_EQ(info.freq, kSampleRate) << "other streams report in the engine's format";
  EXPECT_EQ(info.chans, kChannels);
  streamFree(engine);
}

TEST_F(EngineTest, Mp3DecodesWithItsLengthAndIgnoresBlocksAppendedAfterTheAudio) {
  const std::string path = mp3("a.mp3", 2.0);
  if (path.empty()) GTEST_SKIP() << "lame is missing";
  // The length is measured and the handle freed before anything is appended, so it serves as the
  // reference for the second decode of the same path.
  const std::int64_t plainLength = [&] {
    const Handle h = streamCreateFile(path, kStreamDecode);
    const std::int64_t len = channelGetLength(h);
    streamFree(h);
    return len;
  }();
  // An MPEG-1 Layer III frame holds 1152 samples per channel, so the length may be off by one such
  // frame from the two seconds encoded.
  EXPECT_NEAR(double(plainLength) / kFrameBytes, 2.0 * 44100, 1152.0);

  {  // A sync-text block, a Lyrics3 block and an ID3v1 trailer after the audio.
    std::ofstream f(path, std::ios::binary | std::ios::app);
    f << "<ZV5SYNCT>1000|Hello\r\n2000|World</ZV5SYNCT>LYRICSBEGINsome wordsLYRICS200";
    std::string tag(128, '\0');
    // Three characters replace three, so the tag keeps the 128 bytes that an ID3v1 trailer must
    // have at the very end of the file.
    tag.replace(0, 3, "TAG");
    f << tag;
  }
  const Handle h = streamCreateFile(path, kStreamDecode);
  ASSERT_NE(h, 0u);
  std::vector<float> buf(4096 * 2);
  std::int64_t total = 0, n;
  float tailPeak = 0.0f;
  while ((n = channelGetData(h, buf.data(), std::int64_t(buf.size() * sizeof(float)))) > 0) {
    total += n;
    // The window is in bytes: 8192 of them are 1024 stereo float frames. Once the running total
    // passes that point the whole block just read is measured, n / 4 turning bytes into floats, so
    // stale samples left in the buffer after a short read are not counted.
    if (total > plainLength - 8192) tailPeak = std::max(tailPeak, peak(buf, 0, std::size_t(n / 4)));
  }
  EXPECT_NEAR(double(total), double(plainLength), 1152.0 * kFrameBytes);
  EXPECT_LT(tailPeak, 0.6f);  // no burst of noise from the appended text
  EXPECT_EQ(channelIsActive(h), kStopped);
}

// Each case checks errorCode() directly after its own failed call. A missing path gives
// kErrFileOpen, while a path that exists but holds no usable audio, even a folder, gives
// kErrFileForm.
TEST_F(EngineTest, BadInputGivesHandleZeroAndAnError) {
  const std::string text = dir.file("text.mp3");
  // The letter a is 0x61, so the file contains no 0xFF byte with which an MPEG frame header could
  // begin.
  writeBytes(text, std::vector<std::uint8_t>(4000, 'a'));
  const std::string empty = dir.file("empty.mp3");
  writeBytes(empty, {});
  const std::string brokenWav = dir.file("broken.wav");
  {
    auto bytes = readBytes(wav("good.wav", 1000));
    bytes.resize(30);  // header cut in the middle of the fmt chunk
    writeBytes(brokenWav, bytes);
  }
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {dir.file("missing.mp3"), kErrFileOpen},
      {text, kErrFileForm},
      {empty, kErrFileForm},
      {brokenWav, kErrFileForm},
      {dir.path().string(), kErrFileForm},  // a folder
  };
  for (const auto& c : cases) {
    EXPECT_EQ(streamCreateFile(c.path, kStreamDecode), 0u) << c.path;
    EXPECT_EQ(errorCode(), c.error) << c.path;
  }
  EXPECT_EQ(streamCreateMemory(nullptr, 0, 0), 0u);
}

TEST_F(EngineTest, TruncatedMp3PlaysWhatIsThere) {
  const std::string path = mp3("t.mp3", 2.0);
  if (path.empty()) GTEST_SKIP() << "lame is missing";
  auto bytes = readBytes(path);
  bytes.resize(bytes.size() / 2);
  writeBytes(path, bytes);
  const Handle h = streamCreateFile(path, kStreamDecode);
  ASSERT_NE(h, 0u);
  std::vector<float> buf(4096 * 2);
  std::int64_t total = 0, n;
  while ((n = channelGetData(h, buf.data(), std::int64_t(buf.size() * sizeof(float)))) > 0) total += n;
  EXPECT_GT(total, 0.7 * 44100 * kFrameBytes);
  EXPECT_LT(total, 1.3 * 44100 * kFrameBytes);
}

// The two float buffers are compared for exact equality, so both sources must yield identical
// samples. The byte vector lives until the end of the test, beyond the last read from the memory
// stream.
TEST_F(EngineTest, MemoryStreamEqualsFileStream) {
  const std::string path = wav("a.wav", 5000);
  const auto bytes = readBytes(path);
  const Handle fromFile = streamCreateFile(path, kStreamDecode);
  const Handle fromMemory = streamCreateMemory(bytes.data(), bytes.size(), kStreamDecode);
  ASSERT_NE(fromMemory, 0u);
  std::vector<float> a(5000 * 2), b(5000 * 2);
  channelGetData(fromFile, a.data(), 5000 * kFrameBytes);
  channelGetData(fromMemory, b.data(), 5000 * kFrameBytes);
  EXPECT_EQ(a, b);
}

// Each call on a dead handle has its own failure value: false, kStopped, -1, a negative time or a
// zero sync handle. Callers must test for the one that belongs to the call.
TEST_F(EngineTest, FreedHandleIsNeverValidAgainNorReused) {
  const Handle h = streamCreateFile(wav("a.wav", 1000), 0);
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(streamFree(h));
  EXPECT_FALSE(streamFree(h));
  EXPECT_EQ(errorCode(), kErrHandle);
  EXPECT_FALSE(channelPlay(h, true));
  EXPECT_EQ(channelIsActive(h), kStopped);
  EXPECT_EQ(channelGetPosition(h), -1);
  EXPECT_LT(channelGetPositionSeconds(h), 0);
  EXPECT_EQ(channelSetSync(h, kSyncEnd, 0, [](Handle, Handle, std::uint32_t) {}), 0u);
  EXPECT_EQ(errorCode(), kErrHandle);
  const Handle next = streamCreateFile(wav("b.wav", 1000), 0);
  // A later stream must get a larger number, so a stale handle kept by a caller cannot come to
  // mean a new stream.
  EXPECT_GT(next, h);
}

TEST_F(EngineTest, DeviceZeroIsNoSoundAndDevicesOpenOnce) {
  DeviceInfo info;
  ASSERT_TRUE(getDeviceInfo(0, info));
  EXPECT_EQ(info.name, "No sound");
  EXPECT_TRUE(info.isOpen);
  // Device 0 is already open when the test body starts, as isOpen shows, so a second init must be
  // refused with kErrAlready.
  EXPECT_FALSE(init(0, 44100, kDeviceManual));
  EXPECT_EQ(errorCode(), kErrAlready);
  EXPECT_FALSE(getDeviceInfo(300, info));
}

}  // namespace
}  // namespace zv::test
