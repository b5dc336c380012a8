// Waveform peaks over WAV and MP3 fixtures: bucket counts, scaling, channels, alignment, bad files.
#include "playback/files/waveform_peaks.h"

#include "platform/audio/audio.h"
#include "test_support.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zv::test {
namespace {

// The fixture opens the audio engine for each test, writes 16-bit WAV files from a sample function
// and hands their paths to GetWaveformPeaks. The result is one peak per bucket of the given
// milliseconds: the largest magnitude over all channels, scaled so that 32768 is 1.0. The tests
// choose signals whose peak in a given bucket is known beforehand, so a bucket that is shifted,
// missing or wrongly scaled shows up as a wrong number. A last, partly filled bucket still counts.
class PeaksTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test decodes without an engine.
  // TearDown runs even then.
  void SetUp() override { ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual)); }
  void TearDown() override { audio::freeAll(); }

  // A WAV of `frames` frames whose sample i (interleaved) is value(i).
  QString wav(const std::string& name, std::int64_t frames, int rate, int channels,
              const std::function<std::int16_t(std::int64_t)>& value) {
    // The index counts samples, not frames: in stereo, even i is the left channel and odd i the
    // right.
    std::vector<std::int16_t> s(std::size_t(frames * channels));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = value(std::int64_t(i));
    const std::string path = dir.file(name);
    writeWav16(path, s, rate, channels);
    return QString::fromStdString(path);
  }

  TempDir dir;
};

TEST_F(PeaksTest, EdgeCasesOfTheEnvelope) {
  struct Case {
    const char* what;
    int rate, channels;
    double seconds, duration;
    std::function<std::int16_t(std::int64_t)> value;
    std::size_t count;
    float first, last;
  };
  // Counts round up: 10 s / 30 ms = 333.3 gives 334 buckets, and 1 s gives 34. The -32768 row
  // needs its magnitude taken in a type wider than 16 bits, as +32768 does not fit there. In
  // "longer duration" 5 s are claimed for a 1 s file, and the count still follows the audio that
  // is there.
  const Case cases[] = {
      {"10 s at 30 ms", 44100, 2, 10.0, 10.0, [](std::int64_t) { return std::int16_t(16384); }, 334, 0.5f, 0.5f},
      {"+32767", 44100, 1, 1.0, 1.0, [](std::int64_t) { return std::int16_t(32767); }, 34, 32767 / 32768.0f, 32767 / 32768.0f},
      {"-32768", 44100, 1, 1.0, 1.0, [](std::int64_t i) { return std::int16_t(i % 7 == 3 ? -32768 : 100); }, 34, 1.0f, 1.0f},
      {"silence", 22050, 2, 1.0, 1.0, [](std::int64_t) { return std::int16_t(0); }, 34, 0.0f, 0.0f},
      {"right channel loud", 44100, 2, 1.0, 1.0, [](std::int64_t i) { return std::int16_t(i % 2 ? 20000 : 10); }, 34,
       20000 / 32768.0f, 20000 / 32768.0f},
      {"longer duration", 44100, 2, 1.0, 5.0, [](std::int64_t) { return std::int16_t(-8192); }, 34, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = wav("c.wav", std::int64_t(c.seconds * c.rate), c.rate, c.channels, c.value);
    const std::vector<float> peaks = GetWaveformPeaks(file, 30, c.duration);
    // ASSERT, because front() and back() on an empty vector are undefined.
    ASSERT_EQ(peaks.size(), c.count);
    EXPECT_FLOAT_EQ(peaks.front(), c.first);
    EXPECT_FLOAT_EQ(peaks.back(), c.last);
  }
}

TEST_F(PeaksTest, TheLastOfTenSecondsHoldsItsTenMilliseconds) {
  // Loud only in the last 10 ms: the 334th bucket alone sees it.
  const std::int64_t frames = 441000;
  // A bucket is 1,323 frames, so 333 of them end at frame 440,559. That is exactly frames - 441,
  // where the loud part begins; a boundary even one frame late would let it leak into bucket 332.
  const QString file = wav("t.wav", frames, 44100, 1, [&](std::int64_t i) { return std::int16_t(i >= frames - 441 ? 30000 : 0); });
  const std::vector<float> peaks = GetWaveformPeaks(file, 30, 10.0);
  ASSERT_EQ(peaks.size(), 334u);
  EXPECT_FLOAT_EQ(peaks[332], 0.0f);
  EXPECT_FLOAT_EQ(peaks[333], 30000 / 32768.0f);
}

TEST_F(PeaksTest, ElevenKilohertzStereoKeepsItsBucketsOnTime) {
  // 1,323 bytes a bucket by plain rounding would split a sample; the buckets alternate 1,322 and 1,324 bytes.
  // A click every 30 ms (330.75 frames) at the start of each bucket: each bucket sees exactly its own.
  const int rate = 11025;
  // Three seconds fill 100 buckets, and the extra 300 frames start a silent one, which is why 101
  // peaks come back although 3.0 s are passed.
  const std::int64_t frames = rate * 3 + 300;
  std::vector<std::int16_t> marks(std::size_t(frames * 2), 0);
  // Neighbouring buckets differ by at least 10 steps, so a mark that lands in the wrong bucket
  // changes the peak that is read.
  const auto value = [](std::size_t k) { return std::int16_t(1000 + 10 * (k % 50)); };
  for (std::size_t k = 0; k < 100; ++k) {
    // Clearing the lowest bit keeps the end on a whole 2-byte sample. For k = 0 the end is 1323,
    // cut to 1322, so the mark goes to sample 660; for k = 1 it is 2646, sample 1322. A boundary
    // set too early would push the mark out of its bucket.
    const std::int64_t end = std::int64_t(std::nearbyint(double(k + 1) * 1323.0)) & ~std::int64_t(1);
    marks[std::size_t(end / 2 - 1)] = value(k);  // the last sample of bucket k
  }
  const QString file = wav("e.wav", frames, rate, 2, [&](std::int64_t i) { return marks[std::size_t(i)]; });
  const std::vector<float> peaks = GetWaveformPeaks(file, 30, 3.0);
  ASSERT_EQ(peaks.size(), 101u);
  for (std::size_t k = 0; k < 100; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(peaks[k], value(k) / 32768.0f);
  }
  EXPECT_FLOAT_EQ(peaks[100], 0.0f);
}

TEST_F(PeaksTest, AnMp3GivesPeaksCloseToThoseOfItsWav) {
  if (!haveTool("lame")) GTEST_SKIP() << "lame is missing";
  // A tone that swells and fades once a second.
  const std::int64_t frames = 44100 * 3;
  const QString file = wav("s.wav", frames, 44100, 2, [](std::int64_t i) {
    // i / 2 turns the sample index into a frame index, so both channels carry the same tone.
    const double t = double(i / 2) / 44100.0;
    // At 440 Hz a 30 ms bucket holds about 13 periods, so its peak follows the slow envelope and
    // not the phase of the tone.
    return std::int16_t(std::lrint(20000.0 * std::fabs(std::sin(M_PI * t)) * std::sin(2 * M_PI * 440.0 * t)));
  });
  const std::string mp3 = dir.file("s.mp3");
  ASSERT_TRUE(runTool("lame --quiet -b 192 '" + file.toStdString() + "' '" + mp3 + "'"));
  const std::vector<float> a = GetWaveformPeaks(file, 30, 3.0);
  const std::vector<float> b = GetWaveformPeaks(QString::fromStdString(mp3), 30, 3.0);
  ASSERT_EQ(a.size(), 100u) << "3 s fill 100 buckets of 30 ms whole";
  ASSERT_GE(b.size(), 99u);
  // The encoder's delay is taken out by the decoder; allow a bucket's shift and a little error.
  int close = 0;
  // The first and last buckets are left out so that k - 1 and k + 1 exist in both results. With
  // 100 buckets each that makes 98 comparisons, of which four may miss.
  for (std::size_t k = 1; k + 1 < std::min(a.size(), b.size()); ++k)
    if (std::fabs(a[k] - b[k]) < 0.05f || std::fabs(a[k] - b[k - 1]) < 0.05f || std::fabs(a[k] - b[k + 1]) < 0.05f) ++close;
  EXPECT_GE(close, 94);
}

TEST_F(PeaksTest, BadInputGivesAnEmptyResult) {
  const QString good = wav("g.wav", 44100, 44100, 1, [](std::int64_t) { return std::int16_t(100); });
  const std::string text = dir.file("notes.wav");
  // The name ends in .wav but the content is no audio, so the extension alone must not be enough.
  writeBytes(text, std::vector<std::uint8_t>(5000, 'x'));
  EXPECT_TRUE(GetWaveformPeaks(QString::fromStdString(dir.file("missing.wav")), 30, 1.0).empty());
  EXPECT_TRUE(GetWaveformPeaks(QString::fromStdString(text), 30, 1.0).empty());
  EXPECT_TRUE(GetWaveformPeaks(good, 0, 1.0).empty());
  EXPECT_TRUE(GetWaveformPeaks(good, -30, 1.0).empty());
  EXPECT_TRUE(GetWaveformPeaks(good, 30, 0.0).empty());
  EXPECT_TRUE(GetWaveformPeaks(good, 30, -2.0).empty());
  // The same file with valid arguments gives peaks, which shows that the empty results above came
  // from the arguments and not from the file.
  EXPECT_EQ(GetWaveformPeaks(good, 30, 1.0).size(), 34u);
}

}  // namespace
}  // namespace zv::test
