// A progress bar painted as two flat rectangles: the count-down and seek bars move many times a
// second, and the style's shaded bars (with the panels under them) cost far more to redraw.
#pragma once

#include <QProgressBar>

class QPainter;

namespace zv {

class TFlatProgressBar : public QProgressBar {
  Q_OBJECT
  // What animations drive: the value shown, painted with the next frame. It leaves value() as code set
  // it (QProgressBar's setValue asks the style at every step whether to repaint, then repaints on the
  // spot); the next change of value() is shown again.
  Q_PROPERTY(int paintedValue READ paintedValue WRITE setPaintedValue)

public:
  explicit TFlatProgressBar(QWidget* parent = nullptr);
  int paintedValue() const;
  void setPaintedValue(int value);

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  int FilledWidth(int value) const;  // the columns painted in the highlight colour for `value`
  void Paint(QPainter& painter, const QRect& within) const;  // the bar where it crosses `within`

  int painted_ = 0;
  int paintedOver_ = 0;  // the value() painted_ was set over
  bool animated_ = false;
};

// A flat bar with its object name, from 0 to `maximum`, empty, without text, 8 pixels high at most.
TFlatProgressBar* MakeFlatBar(QWidget* parent, const QString& name, int maximum = 100);

}  // namespace zv
