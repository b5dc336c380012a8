/*
 * Shapes interleaved stereo blocks in place: a tanh distortion between two filters, a modulated
 * delay, a level-driven gain and a single filter band. Each set() turns parameters into working
 * values, and process() applies them together with filter, delay or envelope state that lasts from
 * one block to the next, so the sound carries on across block borders. reset() clears that signal
 * state and keeps the settings.
 */
#include "effects.h"

#include "../audio.h"

#include <algorithm>
#include <cmath>

namespace zv::audio::fx {

namespace {
constexpr double kRate = kSampleRate;
}

// ---- distortion: low-pass, waveshaper, band-pass on the result, output gain -------------------

void Distortion::set(const DistortionParams& p) {
  pre_.set(Biquad::Kind::LowPass, kRate, p.preLowpassHz, 0.707);
  post_.set(Biquad::Kind::BandPass, kRate, p.postEqCenterHz, p.postEqBandwidthHz);
  // Runs from 1 to 51; an edge of 15 percent gives 8.5.
  drive_ = 1.0f + std::clamp(p.edgePercent, 0.0f, 100.0f) * 0.5f;
  // Scales the curve so that an input of 1 leaves the shaper as 1 at whatever drive; more drive
  // lifts the quieter samples towards it.
  norm_ = 1.0f / std::tanh(drive_);
  gain_ = float(dbToGain(std::clamp(p.gainDb, -60.0f, 0.0f)));
}

void Distortion::process(float* s, std::int64_t frames) {
  for (std::int64_t i = 0; i < frames * 2; ++i) {
    const int side = int(i & 1);
    const float shaped = std::tanh(drive_ * pre_.process(side, s[i])) * norm_;
    s[i] = post_.process(side, shaped) * gain_;
  }
}

void Distortion::reset() {
  pre_.reset();
  post_.reset();
}

// ---- flanger: a short modulated delay with feedback ---------------------------------------------

Flanger::Flanger(const FlangerParams& p) {
  for (auto& l : line_) l.assign(kFlangerLine, 0.0f);
  set(p);
}

void Flanger::set(const FlangerParams& p) {
  p_ = p;
  p_.wetDryPercent = std::clamp(p_.wetDryPercent, 0.0f, 100.0f);
  p_.depthPercent = std::clamp(p_.depthPercent, 0.0f, 100.0f);
  // Short of 100 percent either way, so each pass round the delay line comes back weaker and the
  // echoes die out.
  p_.feedbackPercent = std::clamp(p_.feedbackPercent, -99.0f, 99.0f);
  p_.frequencyHz = std::clamp(p_.frequencyHz, 0.0f, 10.0f);
  p_.delayMs = std::clamp(p_.delayMs, 0.0f, 4.0f);
  p_.phaseDegrees = std::clamp(p_.phaseDegrees, -180, 180);
}

float Flanger::lfo(double phase) const {
  // Wraps to 0..1, since the right side's offset can push the phase outside: -0.25 becomes 0.75.
  phase -= std::floor(phase);
  if (p_.wave == FlangerParams::Triangle) return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
  return float(std::sin(2 * M_PI * phase));
}

void Flanger::process(float* s, std::int64_t frames) {
  constexpr std::size_t mask = kFlangerLine - 1;
  const double wet = p_.wetDryPercent / 100.0, fb = p_.feedbackPercent / 100.0;
  const double base = p_.delayMs / 1000.0 * kRate;
  const double swing = base * p_.depthPercent / 100.0;
  const double step = p_.frequencyHz / kRate;
  const double offsets[2] = {0.0, p_.phaseDegrees / 360.0};
  // The LFO moves slowly: it is worked out every kLfoStep frames and the delay glides in between.
  double delay[2], glide[2];
  // At least one frame of delay: with less, the interpolation would reach the slot at write_,
  // which still holds the oldest sample.
  const auto delayAt = [&](int side, double phase) { return std::max(1.0, base + swing * lfo(phase + offsets[side])); };
  for (int side = 0; side < 2; ++side) delay[side] = delayAt(side, phase_);
  for (std::int64_t i = 0; i < frames; ++i) {
    if (i % kLfoStep == 0) {
      // The last step of a block may be shorter than kLfoStep; aiming at its real end makes the
      // delay arrive where the next call starts.
      const double ahead = phase_ + step * double(std::min<std::int64_t>(kLfoStep, frames - i));
      const double stepFrames = double(std::min<std::int64_t>(kLfoStep, frames - i));
      for (int side = 0; side < 2; ++side) glide[side] = (delayAt(side, ahead) - delay[side]) / stepFrames;
    }
    for (int side = 0; side < 2; ++side) {
      // Adding the line's length keeps the position positive for the unsigned cast, and the mask
      // takes it off again: write_ 10 and delay 96.5 give 937.5, halfway between slots 937 and
      // 938.
      const double readPos = double(write_) + double(kFlangerLine) - delay[side];
      const auto whole = std::size_t(readPos);
      const double frac = readPos - double(whole);
      const std::size_t i0 = whole & mask, i1 = (whole + 1) & mask;
      const double delayed = line_[side][i0] * (1 - frac) + line_[side][i1] * frac;
      const float x = s[i * 2 + side];
      line_[side][write_] = float(x + fb * delayed);
      s[i * 2 + side] = float(x * (1 - wet) + delayed * wet);
      delay[side] += glide[side];
    }
    write_ = (write_ + 1) & mask;
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

void Flanger::reset() {
  for (auto& l : line_) std::fill(l.begin(), l.end(), 0.0f);
  // write_ can stay where it is, as a silent line is the same from every position.
  phase_ = 0;
}

// ---- compressor: peak envelope of both sides, gain above the threshold cut by the ratio ------

void Compressor::set(const CompressorParams& p) {
  p_ = p;
  p_.ratio = std::clamp(p_.ratio, 1.0f, 100.0f);
  // One-pole smoothing: after this time the envelope has covered about 63 percent of a jump in
  // level. The lower bound keeps the divisor above zero.
  attack_ = std::exp(-1.0 / (std::max(0.01f, p_.attackMs) / 1000.0 * kRate));
  release_ = std::exp(-1.0 / (std::max(1.0f, p_.releaseMs) / 1000.0 * kRate));
  makeup_ = dbToGain(std::clamp(p_.gainDb, -60.0f, 60.0f));
  delayFrames_ = std::size_t(std::clamp(p_.predelayMs, 0.0f, 4.0f) / 1000.0 * kRate);
  // Drops the audio still waiting in the delay, while envelope_ carries over.
  delay_.assign(std::max<std::size_t>(1, delayFrames_) * 2, 0.0f);
  pos_ = 0;
}

void Compressor::process(float* s, std::int64_t frames) {
  const double threshold = std::clamp(p_.thresholdDb, -60.0f, 0.0f);
  for (std::int64_t i = 0; i < frames; ++i) {
    // The louder side drives one gain for both, so the stereo balance holds.
    const double level = std::max(std::fabs(s[i * 2]), std::fabs(s[i * 2 + 1]));
    const double coeff = level > envelope_ ? attack_ : release_;
    envelope_ = coeff * envelope_ + (1 - coeff) * level;
    const double envDb = 20.0 * std::log10(std::max(envelope_, 1e-9));
    const double overDb = envDb - threshold;
    // With threshold -20 and ratio 3, an envelope at -8 dB is 12 over and is cut by 8, which
    // leaves 4 over before make-up.
    const double gain = (overDb > 0 ? dbToGain(-overDb * (1.0 - 1.0 / p_.ratio)) : 1.0) * makeup_;
    for (int side = 0; side < 2; ++side) {
      float x = s[i * 2 + side];
      if (delayFrames_ > 0) std::swap(x, delay_[pos_ * 2 + side]);  // the signal runs behind its envelope
      s[i * 2 + side] = float(x * gain);
    }
    if (delayFrames_ > 0) pos_ = (pos_ + 1) % delayFrames_;
  }
}

void Compressor::reset() {
  envelope_ = 0;
  std::fill(delay_.begin(), delay_.end(), 0.0f);
  pos_ = 0;
}

// ---- parametric EQ: one peaking band --------------------------------------------------------

void ParamEq::set(const ParamEqParams& p) {
  // Twelve semitones make an octave, the unit the peaking filter takes.
  filter_.set(Biquad::Kind::Peaking, kRate, p.centerHz, std::clamp(p.bandwidthSemitones, 1.0f, 36.0f) / 12.0,
              std::clamp(p.gainDb, -15.0f, 15.0f));
}

void ParamEq::process(float* s, std::int64_t frames) {
  for (std::int64_t i = 0; i < frames * 2; ++i) s[i] = filter_.process(int(i & 1), s[i]);
}

}  // namespace zv::audio::fx
