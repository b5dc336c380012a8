// A file stream decoded ahead of its reader gives exactly the file's frames at the positions it reports,
// whatever the size of the reads, the seeks between them and how far the reader thread has got.
#include "engine_fixture.h"

#include <random>

namespace zv::test {
namespace {

class ReadAheadTest : public EngineTest {
protected:
  // Every frame its own value: left counts up, right counts down (16-bit, so exact as floats).
  std::string countingWav(std::int64_t frames, int rate) {
    std::vector<std::int16_t> s(std::size_t(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
      s[std::size_t(i * 2)] = std::int16_t(i % 60000 - 30000);
      s[std::size_t(i * 2 + 1)] = std::int16_t(30000 - i % 60000);
    }
    const std::string path = dir.file("counting" + std::to_string(rate) + ".wav");
    writeWav16(path, s, rate, 2);
    return path;
  }

  // The stream's frames from where it stands, `frames` at most, as one read gives them.
  static std::vector<float> read(audio::Handle h, std::int64_t frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    const std::int64_t bytes = audio::channelGetData(h, out.data(), frames * audio::kFrameBytes);
    out.resize(bytes > 0 ? std::size_t(bytes / 4) : 0);
    return out;
  }
};

// Reads of every size from one to longer than the reader's two seconds, seeks back, forth and to where
// the stream already stands, and a seek right after the stream opened, against a stream read without
// decoding ahead. (Through the resampler a seek
// starts it afresh, so there the reads go straight on.)
TEST_F(ReadAheadTest, BitesAndSeeksGiveTheFramesOfOneStraightRead) {
  for (int rate : {44100, 22050}) {  // as the file has it, and through the resampler
    SCOPED_TRACE(rate);
    const std::string path = countingWav(5 * std::int64_t(rate), rate);
    const audio::Handle straight = audio::streamCreateFile(path, audio::kStreamDecode | audio::kStreamNoReadAhead);
    ASSERT_NE(straight, 0u);
    const std::int64_t length = audio::channelGetLength(straight) / audio::kFrameBytes;
    const std::vector<float> whole = read(straight, length + 100);
    ASSERT_EQ(std::int64_t(whole.size()), length * 2);

    const audio::Handle h = audio::streamCreateFile(path, audio::kStreamDecode);
    ASSERT_TRUE(audio::channelSetPosition(h, 0));
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
      if (rate == 44100 && round % 5 == 4) {
        const std::int64_t to = round % 3 == 0 ? audio::channelGetPosition(h) / audio::kFrameBytes
                                               : std::int64_t(random() % std::uint32_t(length));
        ASSERT_TRUE(audio::channelSetPosition(h, to * audio::kFrameBytes, audio::kPosScan));
      }
      const std::int64_t at = audio::channelGetPosition(h) / audio::kFrameBytes;
      const std::int64_t want = std::int64_t(1 + random() % (round % 7 == 0 ? 120000 : 3000));
      const std::vector<float> got = read(h, want);
      const std::int64_t n = std::int64_t(got.size()) / 2;
      ASSERT_EQ(n, std::min(want, length - at)) << "at frame " << at;
      ASSERT_EQ(audio::channelGetPosition(h) / audio::kFrameBytes, at + n);
      for (std::int64_t i = 0; i < n * 2; ++i)
        ASSERT_EQ(got[std::size_t(i)], whole[std::size_t(at * 2 + i)]) << "frame " << at + i / 2 << " of a read at " << at;
      if (at + n >= length) break;
    }
    audio::streamFree(straight);
    audio::streamFree(h);
  }
}

// A looping stream played on a device goes round with every frame in place, ring or no ring.
TEST_F(ReadAheadTest, ALoopGoesRoundWithEveryFrameInPlace) {
  const std::int64_t frames = 10000;
  const audio::Handle h = audio::streamCreateFile(countingWav(frames, 44100), audio::kSampleLoop);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(audio::channelPlay(h, false));
  const std::vector<float> out = render(0, 3 * frames + 1234);
  for (std::int64_t i = 0; i < 3 * frames + 1234; ++i) {
    const std::int64_t f = i % frames;
    ASSERT_EQ(out[std::size_t(i * 2)], float(f % 60000 - 30000) / 32768.0f) << "frame " << i;
  }
}

}  // namespace
}  // namespace zv::test
