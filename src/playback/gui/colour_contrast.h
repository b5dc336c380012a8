// Whether a text colour reads on its background: the contrast ratio of two colours' relative
// luminances, and a colour moved just far enough towards black or white to reach a wanted ratio.
#pragma once

#include <QColor>

namespace zv {

// The ratio of the lighter colour's luminance to the darker's, each plus 0.05: 1 (same) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `over` painted at `opacity` (0..1) on `under`: the colour the screen shows.
QColor Blend(const QColor& under, const QColor& over, double opacity);

// The least change of `text` (kept when it reads already) whose contrast with `background` is at least
// `ratio`: darker on a light background, lighter on a dark one.
QColor ReadableOn(const QColor& text, const QColor& background, double ratio = 4.5);

}  // namespace zv
