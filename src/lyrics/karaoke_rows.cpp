/*
 * Moves a float along a straight line by the steady clock, and builds the label font from which
 * text widths are measured.
 */
#include "karaoke_rows.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace zv {

void TFloatAnimation::Start() {
  running_ = true;
  started_ = std::chrono::steady_clock::now();
  // The target jumps to the start value at once, before the first Process.
  if (target_) *target_ = StartValue;
}

void TFloatAnimation::Process(double elapsedSeconds) {
  if (!running_) return;
  // A duration of zero or less ends the slide on its first step.
  double progress = Duration > 0 ? std::clamp(elapsedSeconds / Duration, 0.0, 1.0) : 1.0;
  if (target_) *target_ = float(StartValue + (StopValue - StartValue) * progress);
  if (progress >= 1.0) running_ = false;
}

void TFloatAnimation::ProcessNow() {
  Process(std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
}

QFont LabelFont(const TKaraokeLabel& label) {
  QFont font(label.FontFamily);
  // Qt takes only pixel sizes above zero, hence the floor of 1.
  font.setPixelSize(std::max(1, int(std::lround(label.FontSize))));
  font.setBold(label.Bold);
  return font;
}

float GetTextWidth(const TKaraokeLabel& label, const QString& text) {
  return float(QFontMetricsF(LabelFont(label)).horizontalAdvance(text));
}

}  // namespace zv
