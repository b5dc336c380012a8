// The position a tempo stream reports is the source frame being put out, at every tempo and pitch:
// the rendered output is cross-correlated with a plain decode of the same file at that position.
#include "engine_fixture.h"

#include <numeric>

namespace zv::test {
namespace {

using namespace zv::audio;

constexpr std::int64_t kBlock = 512;  // what renderDevice mixes at a time
constexpr std::int64_t kEnvelopeStep = 16;

// Short noise bursts at uneven distances on silence: their onsets survive time stretching and pitch
// shifting, and no two stretches of the song look alike.
std::vector<std::int16_t> bursts(std::int64_t frames) {
  std::vector<std::int16_t> s(std::size_t(frames) * 2, 0);
  std::uint32_t noise = 12345;
  std::int64_t at = 4410;
  for (int n = 0; at + 2000 < frames; ++n) {
    const std::int64_t length = 600 + (n * 37) % 900;
    for (std::int64_t i = 0; i < length; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const auto v = std::int16_t((int(noise >> 16) - 32768) / 2);
      s[std::size_t(at + i) * 2] = s[std::size_t(at + i) * 2 + 1] = v;
    }
    at += 3000 + (n * 2791) % 7000;
  }
  return s;
}

// Loudness of a stereo float signal in steps of kEnvelopeStep frames.
std::vector<double> stepEnvelope(const std::vector<float>& stereo) {
  std::vector<double> e(stereo.size() / 2 / kEnvelopeStep, 0.0);
  for (std::size_t k = 0; k < e.size(); ++k)
    for (std::int64_t i = 0; i < kEnvelopeStep; ++i) e[k] += std::fabs(stereo[(k * kEnvelopeStep + std::size_t(i)) * 2]);
  return e;
}

// The lag (in frames) at which the output from `outFrame` on best matches the source from
// `sourceFrame` on, read `ratio` source frames per output frame.
std::int64_t bestLag(const std::vector<double>& out, std::int64_t outFrame, const std::vector<double>& source,
                     std::int64_t sourceFrame, double ratio) {
  constexpr std::int64_t kWindow = 44100 / kEnvelopeStep;  // one second of output
  constexpr std::int64_t kReach = 4 * kBlock;
  double best = -1.0;
  std::int64_t bestAt = 0;
  for (std::int64_t lag = -kReach; lag <= kReach; lag += 4) {
    double sum = 0.0;
    for (std::int64_t i = 0; i < kWindow; ++i) {
      const std::size_t o = std::size_t(outFrame / kEnvelopeStep + i);
      const std::int64_t s = std::llround((double(sourceFrame + lag) + double(i * kEnvelopeStep) * ratio) / kEnvelopeStep);
      if (o >= out.size() || s < 0 || std::size_t(s) >= source.size()) continue;
      sum += out[o] * source[std::size_t(s)];
    }
    if (sum > best) best = sum, bestAt = lag;
  }
  return bestAt;
}

// Writes the bursts song of `frames` frames to `path`; the loudness of its plain decode (empty when the
// decode fell short).
std::vector<double> burstsSong(const std::string& path, std::int64_t frames) {
  writeWav16(path, bursts(frames), 44100, 2);
  std::vector<float> plain(std::size_t(frames) * 2);
  const Handle decode = streamCreateFile(path, kStreamDecode);
  const std::int64_t bytes = std::int64_t(plain.size() * sizeof(float));
  const bool whole = channelGetData(decode, plain.data(), bytes) == bytes;
  streamFree(decode);
  return whole ? stepEnvelope(plain) : std::vector<double>{};
}

}  // namespace

TEST_F(EngineTest, TempoStreamPositionIsTheSourceFrameBeingPutOut) {
  const std::string path = dir.file("bursts.wav");
  constexpr std::int64_t kFrames = 44100 * 8;
  const std::vector<double> source = burstsSong(path, kFrames);
  ASSERT_FALSE(source.empty());

  struct Case {
    double speed;
    float semitones;
  };
  for (const Case c : {Case{1.0, 0}, Case{0.8, 0}, Case{1.25, 0}, Case{1.0, 3}, Case{0.8, 3}, Case{1.25, 3}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", pitch " + std::to_string(c.semitones));
    const Handle h = tempoCreate(streamCreateFile(path, kStreamDecode), kFxFreeSource);
    ASSERT_NE(h, 0u);
    channelSetAttribute(h, Attrib::Tempo, float((c.speed - 1.0) * 100.0));
    channelSetAttribute(h, Attrib::TempoPitch, c.semitones);
    channelPlay(h, false);

    // Output rendered block by block; before each block, the position the stream reports.
    const std::int64_t outFrames = std::int64_t(double(kFrames - 2 * 44100) / c.speed);
    std::vector<float> out;
    std::vector<std::int64_t> reported;
    for (std::int64_t done = 0; done < outFrames; done += kBlock) {
      reported.push_back(channelGetPosition(h) / kFrameBytes);
      const std::vector<float> block = render(0, kBlock);
      out.insert(out.end(), block.begin(), block.end());
    }
    const std::vector<double> heard = stepEnvelope(out);

    std::vector<std::int64_t> lags;
    for (std::int64_t second = 1; std::size_t(second * 44100 / kBlock) + 1 < reported.size() && second < 6; ++second) {
      const std::size_t block = std::size_t(second * 44100 / kBlock);
      lags.push_back(bestLag(heard, std::int64_t(block) * kBlock, source, reported[block], c.speed));
      EXPECT_LE(std::abs(lags.back()), kBlock) << "at output second " << second;
    }
    ASSERT_GE(lags.size(), 4u);
    // Where the stretching leaves single points a little early or late, it must not do so all the time.
    const double mean = double(std::accumulate(lags.begin(), lags.end(), std::int64_t(0))) / double(lags.size());
    EXPECT_LE(std::fabs(mean), kBlock / 3.0);
    streamFree(h);
  }
}


// A change of tempo or key during the song, into or out of the song's own: from the change on, the
// reported position stays on the sound (what the lyrics follow).
TEST_F(EngineTest, TempoStreamPositionStaysOnTheSoundAcrossAChange) {
  const std::string path = dir.file("bursts.wav");
  const std::vector<double> source = burstsSong(path, 44100 * 9);
  ASSERT_FALSE(source.empty());

  struct Case {
    double speedBefore;
    float semitonesBefore;
    double speedAfter;
    float semitonesAfter;
  };
  for (const Case c : {Case{1.0, 0, 1.25, 0}, Case{1.25, 0, 1.0, 0}, Case{1.0, 0, 1.0, 3}, Case{1.0, 3, 1.0, 0},
                       Case{0.8, 0, 1.25, 0}, Case{1.0, 0, 0.8, -2}, Case{1.0, 3, 1.0, -2}, Case{1.25, 0, 1.25, 2}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speedBefore) + " -> " + std::to_string(c.speedAfter) + ", pitch " +
                 std::to_string(c.semitonesBefore) + " -> " + std::to_string(c.semitonesAfter));
    const Handle h = tempoCreate(streamCreateFile(path, kStreamDecode), kFxFreeSource);
    channelSetAttribute(h, Attrib::Tempo, float((c.speedBefore - 1.0) * 100.0));
    channelSetAttribute(h, Attrib::TempoPitch, c.semitonesBefore);
    channelPlay(h, false);
    constexpr std::int64_t kChangeBlock = 2 * 44100 / kBlock;
    std::vector<float> out;
    std::vector<std::int64_t> reported;
    for (std::int64_t b = 0; b < kChangeBlock + 5 * 44100 / kBlock; ++b) {
      if (b == kChangeBlock) {
        channelSetAttribute(h, Attrib::Tempo, float((c.speedAfter - 1.0) * 100.0));
        channelSetAttribute(h, Attrib::TempoPitch, c.semitonesAfter);
      }
      reported.push_back(channelGetPosition(h) / kFrameBytes);
      const std::vector<float> block = render(0, kBlock);
      out.insert(out.end(), block.begin(), block.end());
    }
    streamFree(h);
    const std::vector<double> heard = stepEnvelope(out);
    // From the first piece SoundTouch splices after the change (about 100 ms), every half second; the
    // blocks between move on steadily (TempoAndKeyChangesDuringASongComeInWithoutAClickGapOrJump).
    for (std::int64_t b = kChangeBlock + 8; b + 44100 / kBlock < std::int64_t(reported.size()); b += 44100 / kBlock / 2) {
      const std::int64_t lag = bestLag(heard, b * kBlock, source, reported[std::size_t(b)], c.speedAfter);
      EXPECT_LE(std::abs(lag), kBlock) << "at output block " << b;
    }
  }
}

}  // namespace zv::test
