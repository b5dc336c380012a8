// The effect set of the synth's channels: distortion, flanger, compressor and parametric EQ, with the
// parameters they are known by (gains in dB, times in ms, frequencies in Hz, proportions in percent).
#pragma once

#include "biquad.h"
#include "effect.h"

#include <vector>

namespace zv::audio::fx {

struct DistortionParams {
  float gainDb = -18;             // -60..0, the output level
  float edgePercent = 15;         // 0..100, how hard the waveshaper bites
  float postEqCenterHz = 2400;    // the band the distortion is heard in
  float postEqBandwidthHz = 2400;
  float preLowpassHz = 8000;      // what goes into the shaper
};

struct FlangerParams {
  enum Wave { Triangle = 0, Sine = 1 };
  float wetDryPercent = 50;  // 0 dry .. 100 wet
  float depthPercent = 100;  // how far the delay swings
  float feedbackPercent = -50;  // -99..99
  float frequencyHz = 0.25f;    // 0..10
  int wave = Sine;
  float delayMs = 2;            // 0..4
  int phaseDegrees = 0;         // -180..180: the right side's LFO against the left's
};

struct CompressorParams {
  float gainDb = 0;          // -60..60, make-up gain
  float attackMs = 10;       // 0.01..500
  float releaseMs = 200;     // 50..3000
  float thresholdDb = -20;   // -60..0
  float ratio = 3;           // 1..100
  float predelayMs = 4;      // 0..4, look-ahead
};

struct ParamEqParams {
  float centerHz = 8000;
  float bandwidthSemitones = 12;  // 1..36
  float gainDb = 0;               // -15..15
};

class Distortion : public Effect {
public:
  explicit Distortion(const DistortionParams& p = {}) { set(p); }
  void set(const DistortionParams& p);
  void process(float* stereo, std::int64_t frames) override;
  void reset() override;

private:
  Biquad pre_, post_;
  float drive_ = 1, norm_ = 1, gain_ = 1;
};

class Flanger : public Effect {
public:
  explicit Flanger(const FlangerParams& p = {});
  void set(const FlangerParams& p);
  void process(float* stereo, std::int64_t frames) override;
  void reset() override;

private:
  static constexpr std::size_t kFlangerLine = 1024;  // a power of two past 4 ms + swing (23 ms)
  static constexpr std::int64_t kLfoStep = 32;
  float lfo(double phase) const;
  FlangerParams p_;
  std::vector<float> line_[2];
  std::size_t write_ = 0;
  double phase_ = 0;
};

class Compressor : public Effect {
public:
  explicit Compressor(const CompressorParams& p = {}) { set(p); }
  void set(const CompressorParams& p);
  void process(float* stereo, std::int64_t frames) override;
  void reset() override;

private:
  CompressorParams p_;
  double attack_ = 0, release_ = 0, envelope_ = 0, makeup_ = 1;
  std::vector<float> delay_;
  std::size_t delayFrames_ = 0, pos_ = 0;
};

class ParamEq : public Effect {
public:
  explicit ParamEq(const ParamEqParams& p = {}) { set(p); }
  void set(const ParamEqParams& p);
  void process(float* stereo, std::int64_t frames) override;
  void reset() override { filter_.reset(); }

private:
  Biquad filter_;
};

}  // namespace zv::audio::fx
