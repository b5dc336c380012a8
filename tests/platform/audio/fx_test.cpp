// The DSP stages of the effect set, alone and on one stream of a device.
#include "engine_fixture.h"
#include "platform/audio/fx/effects.h"

namespace zv::test {
namespace {

using namespace zv::audio;
using namespace zv::audio::fx;

// Builds interleaved stereo with the same sample on both sides: frame i fills indices 2i and 2i +
// 1.
std::vector<float> stereoSine(double hz, double amp, std::int64_t frames) {
  std::vector<float> v(std::size_t(frames) * 2);
  for (std::int64_t i = 0; i < frames; ++i)
    v[std::size_t(i * 2)] = v[std::size_t(i * 2 + 1)] = float(amp * std::sin(2 * M_PI * hz * double(i) / 44100.0));
  return v;
}

// Runs one second through the effect in place and compares the output peak with the input
// amplitude: a peak of 0.25 from 0.5 gives about -6 dB. The effect keeps its state afterwards, so
// each measurement should have a fresh one.
double gainDb(Effect& fx, double hz, double amp = 0.5) {
  auto v = stereoSine(hz, amp, 44100);
  fx.process(v.data(), 44100);
  float p = 0.0f;
  // The index counts floats, not frames: 44100 is frame 22050, half a second in, which leaves out
  // the filter's or compressor's onset.
  for (std::size_t i = 44100; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));  // the settled half
  return 20.0 * std::log10(p / amp);
}

TEST(EffectsTest, ParametricEqCutsOrBoostsItsBandOnly) {
  struct Case {
    ParamEqParams params;
    double atCenter, farAway, farHz;
  } cases[] = {
      {{590, 12, -15}, -15.0, 0.0, 8000},
      {{7000, 12, 13}, 13.0, 0.0, 200},
  };
  for (const auto& c : cases) {
    // Two instances with equal settings, so what the first tone leaves in the filter cannot
    // disturb the second measurement.
    ParamEq a(c.params), b(c.params);
    EXPECT_NEAR(gainDb(a, c.params.centerHz), c.atCenter, 0.7) << c.params.centerHz;
    EXPECT_NEAR(gainDb(b, c.farHz), c.farAway, 1.0) << c.params.centerHz;
  }
}

TEST(EffectsTest, CompressorLowersLoudSignalsAndLeavesQuietOnes) {
  Compressor loud({0, 3, 1500, -18, 3, 0}), quiet({0, 3, 1500, -18, 3, 0});
  // 0 dB in: 18 dB over the threshold, ratio 3 leaves 6 dB over: about -12 dB.
  EXPECT_NEAR(gainDb(loud, 440, 1.0), -12.0, 1.5);
  // An amplitude of 0.05 is about -26 dB, 8 dB below the -18 dB threshold, so the gain must stay
  // near zero.
  EXPECT_NEAR(gainDb(quiet, 440, 0.05), 0.0, 0.5);
}

TEST(EffectsTest, DistortionAndFlangerStayBoundedAndChangeTheSound) {
  Distortion dist({-24, 10, 4400, 2400, 8000});
  auto v = stereoSine(440, 0.8, 8192);
  const auto dry = v;
  dist.process(v.data(), 8192);
  EXPECT_NE(v, dry);
  for (float x : v) EXPECT_LE(std::fabs(x), 1.0f);

  FlangerParams p{36, 46, 70, 7, FlangerParams::Sine, 0.4f, 0};
  Flanger flanger(p);
  v = dry;
  flanger.process(v.data(), 8192);
  EXPECT_NE(v, dry);
  for (float x : v) EXPECT_LE(std::fabs(x), 4.0f);
  p.wetDryPercent = 0;
  // With no wet part the output must equal the input bit for bit. A new instance and a restored
  // input are needed, since process works in place and the earlier run altered v.
  Flanger dryFlanger(p);
  v = dry;
  dryFlanger.process(v.data(), 8192);
  EXPECT_EQ(v, dry);
}

TEST_F(EngineTest, EffectChangesOnlyItsOwnStream) {
  const Handle a = streamCreateFile(wav("a.wav", 44100, 590.0), 0);
  const Handle b = streamCreateFile(wav("b.wav", 44100, 590.0), 0);
  const Handle fx = channelSetFx(a, std::make_unique<ParamEq>(ParamEqParams{590, 12, -15}), 0);
  ASSERT_NE(fx, 0u);
  channelPlay(a, false);
  channelPlay(b, false);
  // Half a second here and 100 ms below use 26460 of the 44100 frames, so both streams are still
  // sounding at each level reading.
  render(0, 22050);
  // The mask takes the low 16 bits of the packed level. Both files hold the same tone, so the
  // ratio leaves only the equalizer's effect; -15 dB is a factor of about 0.18.
  const double levelA = double(channelGetLevel(a) & 0xffff), levelB = double(channelGetLevel(b) & 0xffff);
  EXPECT_NEAR(20.0 * std::log10(levelA / levelB), -15.0, 1.0);
  // The cast holds because this handle was created with a ParamEq. A gain of 0 must make the
  // running filter flat, bringing both levels together without adding the effect again.
  EXPECT_TRUE(fxModify(fx, [](Effect& e) { static_cast<ParamEq&>(e).set({590, 12, 0}); }));
  render(0, 4410);
  EXPECT_NEAR(double(channelGetLevel(a) & 0xffff), double(channelGetLevel(b) & 0xffff), 200.0);
  EXPECT_TRUE(channelRemoveFx(a, fx));
  EXPECT_FALSE(channelRemoveFx(a, fx));
  EXPECT_FALSE(fxModify(fx, [](Effect&) {}));
}

}  // namespace
}  // namespace zv::test
