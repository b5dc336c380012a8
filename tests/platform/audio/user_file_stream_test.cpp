// Streams over the caller's read/seek/length/close callbacks (FFmpeg): AAC held in memory,
// seeking by time, close exactly once, and data that is not audio refused.
#include "engine_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace zv::test {
namespace {

using namespace zv::audio;

// Bytes in memory behind the four callbacks, counting how often close ran.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  std::uint64_t pos = 0;
  int closes = 0;
};

FileProcs procsOver(const std::shared_ptr<MemoryFile>& file) {
  FileProcs p;
  p.close = [file] { ++file->closes; };
  p.length = [file] { return std::uint64_t(file->bytes.size()); };
  p.read = [file](void* buffer, std::uint32_t bytes) {
    const std::uint64_t size = file->bytes.size();
    const auto n = std::uint32_t(std::min<std::uint64_t>(bytes, file->pos < size ? size - file->pos : 0));
    if (n > 0) std::memcpy(buffer, file->bytes.data() + file->pos, n);
    file->pos += n;
    return n;
  };
  p.seek = [file](std::uint64_t offset) {  // like a memory stream: any offset is taken
    file->pos = offset;
    return true;
  };
  return p;
}

class UserFileStreamTest : public EngineTest {
protected:
  // An AAC file made by ffmpeg from a sine; `format` is ffmpeg's container name (adts, ipod).
  std::shared_ptr<MemoryFile> aac(const std::string& format, int rate, int channels, double seconds, double hz) {
    EXPECT_TRUE(haveTool("ffmpeg")) << "ffmpeg is missing (scripts/install-deps.sh installs it)";
    const std::string path = dir.file("tone." + format);
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i sine=frequency=" +
                            std::to_string(hz) + ":sample_rate=" + std::to_string(rate) +
                            ":duration=" + std::to_string(seconds) + " -ac " + std::to_string(channels) +
                            " -c:a aac -b:a 96k -f " + format + " -y '" + path + "'";
    EXPECT_TRUE(runTool(cmd)) << cmd;
    auto file = std::make_shared<MemoryFile>();
    file->bytes = readBytes(path);
    return file;
  }

  // Decodes a decode stream to its end.
  static std::vector<float> decodeAll(Handle h) {
    std::vector<float> all, block(4096 * 2);
    for (;;) {
      const std::int64_t got = channelGetData(h, block.data(), std::int64_t(block.size() * sizeof(float)));
      if (got <= 0) break;
      all.insert(all.end(), block.begin(), block.begin() + got / std::int64_t(sizeof(float)));
    }
    return all;
  }
};

struct AacCase {
  const char* format;
  int rate;
  int channels;
  double seconds;
  double hz;
};

TEST_F(UserFileStreamTest, AacInMemoryDecodesAtItsLengthAndTone) {
  // Raw ADTS frames (what is taken out of a video) and the same codec in an MP4 box.
  for (const AacCase c : {AacCase{"adts", 48000, 2, 2.0, 440.0}, AacCase{"ipod", 22050, 1, 1.5, 1000.0}}) {
    SCOPED_TRACE(c.format);
    auto file = aac(c.format, c.rate, c.channels, c.seconds, c.hz);
    const Handle h = streamCreateFileUser(procsOver(file), kStreamDecode);
    ASSERT_NE(h, 0u) << "error " << errorCode();
    // The encoder adds up to two AAC frames of padding (priming, last frame filled up).
    const double lengthSeconds = channelBytes2Seconds(h, channelGetLength(h));
    EXPECT_GE(lengthSeconds, c.seconds - 0.01);
    EXPECT_LE(lengthSeconds, c.seconds + 2 * 1024.0 / c.rate + 0.01);

    const std::vector<float> pcm = decodeAll(h);
    const double decoded = double(pcm.size() * sizeof(float));
    EXPECT_NEAR(decoded, double(channelGetLength(h)), 64.0 * kFrameBytes);
    EXPECT_NEAR(frequency(pcm, 4096), c.hz, c.hz * 0.01);
    EXPECT_GT(peak(pcm), 0.05f);
    EXPECT_EQ(channelIsActive(h), kStopped);
    EXPECT_EQ(file->closes, 0);
    EXPECT_TRUE(streamFree(h));
    EXPECT_EQ(file->closes, 1);

    // 16-bit samples at the stream's own rate and channels: the same time in other bytes.
    auto again = std::make_shared<MemoryFile>(MemoryFile{file->bytes});
    const Handle own = streamCreateFileUser(procsOver(again), kSample16);
    ASSERT_NE(own, 0u);
    EXPECT_NEAR(double(channelGetLength(own)) / (2.0 * c.channels * c.rate), lengthSeconds, 0.001);
    streamFree(own);
  }
}

TEST_F(UserFileStreamTest, SeeksByTimeAndGoesOnFromThere) {
  auto file = aac("adts", 48000, 2, 3.0, 440.0);
  const Handle h = streamCreateFileUser(procsOver(file), kStreamDecode);
  ASSERT_NE(h, 0u);
  const std::int64_t length = channelGetLength(h);
  const std::vector<float> whole = decodeAll(h);

  const std::int64_t target = channelSeconds2Bytes(h, 2.0);
  ASSERT_TRUE(channelSetPosition(h, target, kPosScan));
  EXPECT_EQ(channelGetPosition(h), target);
  const std::vector<float> rest = decodeAll(h);
  EXPECT_NEAR(double(rest.size() * sizeof(float)), double(length - target), 64.0 * kFrameBytes);
  // Once the decoder has settled, the samples are those of the same time in the whole decode.
  const std::size_t offset = std::size_t(target / sizeof(float));
  float worst = 0.0f;
  for (std::size_t i = 4096 * 2; i < 20000 * 2 && offset + i < whole.size(); ++i)
    worst = std::max(worst, std::fabs(rest[i] - whole[offset + i]));
  EXPECT_LT(worst, 0.002f);

  ASSERT_TRUE(channelSetPosition(h, 0, kPosScan));  // back to the start after the end
  EXPECT_NEAR(double(decodeAll(h).size() * sizeof(float)), double(length), 64.0 * kFrameBytes);
  streamFree(h);
}

TEST_F(UserFileStreamTest, SkippedStartFramesAreLeftOutFromTheStartAndAfterASeek) {
  auto file = aac("adts", 44100, 2, 1.0, 440.0);
  const Handle whole = streamCreateFileUser(procsOver(file), kStreamDecode);
  auto again = std::make_shared<MemoryFile>(MemoryFile{file->bytes});
  const Handle skipped = streamCreateFileUser(procsOver(again), kStreamDecode, 1024);
  ASSERT_NE(whole, 0u);
  ASSERT_NE(skipped, 0u);
  EXPECT_EQ(channelGetLength(whole) - channelGetLength(skipped), 1024 * kFrameBytes);
  auto frames = [](Handle h, std::int64_t n) {
    std::vector<float> out(std::size_t(n) * 2);
    EXPECT_EQ(channelGetData(h, out.data(), n * kFrameBytes), n * kFrameBytes);
    return out;
  };
  // From the start: the same sound without its first 1024 frames.
  const std::vector<float> a = frames(whole, 4096);
  EXPECT_EQ(std::vector<float>(a.begin() + 1024 * 2, a.end()), frames(skipped, 3072));
  // After a seek frame n of the one is frame n + 1024 of the other.
  for (const std::int64_t frame : {std::int64_t(5000), std::int64_t(0)}) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(channelSetPosition(whole, (frame + 1024) * kFrameBytes, kPosScan));
    ASSERT_TRUE(channelSetPosition(skipped, frame * kFrameBytes, kPosScan));
    EXPECT_EQ(frames(whole, 2048), frames(skipped, 2048));
  }
  streamFree(whole);
  streamFree(skipped);
}

TEST_F(UserFileStreamTest, CloseRunsOnceWhetherFreedDirectlyOrWithItsTempoStream) {
  auto file = aac("adts", 44100, 2, 1.0, 440.0);
  const Handle h = streamCreateFileUser(procsOver(file), kStreamDecode);
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(streamFree(h));
  EXPECT_FALSE(streamFree(h));
  EXPECT_EQ(errorCode(), kErrHandle);
  EXPECT_EQ(file->closes, 1);

  // A key change on the soundtrack: the tempo stream owns it and frees it.
  auto second = std::make_shared<MemoryFile>(MemoryFile{file->bytes});
  const Handle source = streamCreateFileUser(procsOver(second), kStreamDecode);
  ASSERT_NE(source, 0u);
  const Handle tempo = tempoCreate(source, kFxFreeSource);
  ASSERT_NE(tempo, 0u);
  EXPECT_TRUE(channelSetAttribute(tempo, Attrib::TempoPitch, 2.0f));
  EXPECT_TRUE(streamFree(tempo));
  EXPECT_EQ(second->closes, 1);
}

TEST_F(UserFileStreamTest, CutOffDataPlaysWhatIsThereOrIsRefused) {
  // Raw AAC frames cut mid-frame: the whole frames before the cut decode.
  auto adts = aac("adts", 44100, 2, 2.0, 440.0);
  adts->bytes.resize(adts->bytes.size() / 2 + 37);
  const Handle h = streamCreateFileUser(procsOver(adts), kStreamDecode);
  ASSERT_NE(h, 0u);
  EXPECT_NEAR(channelBytes2Seconds(h, std::int64_t(decodeAll(h).size() * sizeof(float))), 1.0, 0.1);
  streamFree(h);
  EXPECT_EQ(adts->closes, 1);

  // An MP4 whose index (written last) is cut off cannot be read at all.
  auto mp4 = aac("ipod", 44100, 2, 2.0, 440.0);
  mp4->bytes.resize(mp4->bytes.size() / 2);
  EXPECT_EQ(streamCreateFileUser(procsOver(mp4), kStreamDecode), 0u);
  EXPECT_EQ(errorCode(), kErrFileForm);
  EXPECT_EQ(mp4->closes, 1);
}

TEST_F(UserFileStreamTest, DataThatIsNotAudioIsRefusedAndClosed) {
  std::vector<std::uint8_t> garbage(64 * 1024);
  std::mt19937 random(7);
  for (auto& b : garbage) b = std::uint8_t(random());
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Line " + std::to_string(i) + ": not a sound, just words.\n";

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"random bytes", garbage},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = std::make_shared<MemoryFile>(MemoryFile{c.bytes});
    EXPECT_EQ(streamCreateFileUser(procsOver(file), kStreamDecode), 0u);
    EXPECT_EQ(errorCode(), kErrFileForm);
    EXPECT_EQ(file->closes, 1);
  }

  auto file = std::make_shared<MemoryFile>();
  FileProcs noRead = procsOver(file);
  noRead.read = nullptr;
  EXPECT_EQ(streamCreateFileUser(noRead, kStreamDecode), 0u);
  EXPECT_EQ(errorCode(), kErrIllegalParam);
  EXPECT_EQ(file->closes, 1);
}

}  // namespace
}  // namespace zv::test
