/*
 * Turns a filter kind, frequency, width and gain into the five coefficients process() runs on,
 * leaving the stored past samples alone so that a running signal carries on through a change.
 */
#include "biquad.h"

#include <algorithm>

namespace zv::audio::fx {

void Biquad::set(Kind kind, double rate, double freq, double width, double gainDb) {
  // At 48000 Hz the upper limit is 21600 Hz: w0 stays between 0 and pi, which keeps sw, a divisor
  // below, above zero.
  freq = std::clamp(freq, 10.0, rate * 0.45);
  const double w0 = 2.0 * M_PI * freq / rate;
  const double cw = std::cos(w0), sw = std::sin(w0);
  double alpha = 0, b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (kind) {
    case Kind::LowPass:
      alpha = sw / (2.0 * std::max(0.1, width));
      b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2;
      a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    case Kind::BandPass: {
      const double q = freq / std::max(1.0, width);
      alpha = sw / (2.0 * q);
      b0 = alpha; b1 = 0; b2 = -alpha;
      a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha;
      break;
    }
    case Kind::Peaking: {
      // The gain at the centre is a squared, hence 40: 6 dB gives about 1.41 here and 2 there.
      const double a = std::pow(10.0, gainDb / 40.0);
      const double octaves = std::max(0.05, width);
      alpha = sw * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / sw);
      b0 = 1 + alpha * a; b1 = -2 * cw; b2 = 1 - alpha * a;
      a0 = 1 + alpha / a; a1 = -2 * cw; a2 = 1 - alpha / a;
      break;
    }
  }
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

}  // namespace zv::audio::fx
