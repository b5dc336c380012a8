/*
 * Measures how well two colours stand apart and shifts a text colour until it reads. ReadableOn
 * ties the parts together: it tries blends of the text with black or white and tests each by its
 * contrast ratio.
 */
#include "playback/gui/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Undoes the sRGB gamma curve for a channel in 0..1, because luminance weights apply to linear
// light.
double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Blend(const QColor& under, const QColor& over, double opacity) {
  const auto mix = [opacity](int u, int o) { return int(std::lround(u + (o - u) * opacity)); };
  return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

QColor ReadableOn(const QColor& text, const QColor& background, double ratio) {
  // Near luminance 0.18 black and white contrast about equally (roughly 4.6), so the chosen goal
  // can reach the default ratio of 4.5.
  const QColor goal = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  // The share of the way to black or white, found by halving: the smallest that reads.
  if (ContrastRatio(text, background) >= ratio) return text;
  // `high` moves only to shares that reach the ratio; if none does, it stays 1 and the result is
  // pure black or white.
  double low = 0, high = 1;
  for (int i = 0; i < 16; ++i) {
    const double mid = (low + high) / 2;
    (ContrastRatio(Blend(text, goal, mid), background) >= ratio ? high : low) = mid;
  }
  return Blend(text, goal, high);
}

}  // namespace zv
