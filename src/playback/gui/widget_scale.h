// The one scale routine of every window: a bar (any widget) and its children get the sizes they were
// built with times a horizontal and a vertical factor, as the CONTROLS_SIZE and window-scale options ask.
#pragma once

class QWidget;

namespace zv {

// Widths by `horizontal`; heights, font sizes and icon sizes by `vertical`. The built sizes are kept on
// each widget the first time, so applying again (another factor, or the same) never compounds. The factors
// applied are kept on `bar` (ScaleFactorsOf).
void ScaleWidget(QWidget* bar, double horizontal, double vertical);

struct TScaleFactors {
  double horizontal = 1.0;
  double vertical = 1.0;
};
// The factors last applied to `bar` (1, 1 when none).
TScaleFactors ScaleFactorsOf(const QWidget* bar);

}  // namespace zv
