// A progress bar painted as two flat rectangles: the count-down and seek bars move many times a
// second, and the style's shaded bars (with the panels under them) cost far more to redraw.
#pragma once

#include <QProgressBar>

namespace zv {

class TFlatProgressBar : public QProgressBar {
public:
  explicit TFlatProgressBar(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zv
