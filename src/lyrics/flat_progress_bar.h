// A progress bar painted as two flat rectangles: the count-down and seek bars move many times a
// second, and the style's shaded bars (with the panels under them) cost far more to redraw.
#pragma once

#include <QProgressBar>

namespace zv {

class TFlatProgressBar : public QProgressBar {
  Q_OBJECT
  // What animations drive: the value, painted with the next frame instead of at once (QProgressBar's own
  // setValue repaints the bar on the spot, each step of an animation a paint and a flush of its own).
  Q_PROPERTY(int paintedValue READ value WRITE setPaintedValue)

public:
  explicit TFlatProgressBar(QWidget* parent = nullptr);
  void setPaintedValue(int value);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// A flat bar with its object name, from 0 to `maximum`, empty, without text, 8 pixels high at most.
TFlatProgressBar* MakeFlatBar(QWidget* parent, const QString& name, int maximum = 100);

}  // namespace zv
