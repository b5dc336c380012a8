// A second-order filter section (the usual cookbook forms), one state per stereo side.
#pragma once

#include <cmath>

namespace zv::audio::fx {

class Biquad {
public:
  enum class Kind { LowPass, BandPass, Peaking };

  // `width`: Q for the low-pass, bandwidth in Hz for the band-pass, in octaves for the peaking EQ.
  void set(Kind kind, double rate, double freq, double width, double gainDb = 0.0);
  float process(int side, float x) {
    State& s = state_[side];
    const double y = b0_ * x + b1_ * s.x1 + b2_ * s.x2 - a1_ * s.y1 - a2_ * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return float(y);
  }
  void reset() { state_[0] = state_[1] = State{}; }

private:
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  State state_[2];
};

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace zv::audio::fx
