#include "lyrics/flat_progress_bar.h"

#include <QPainter>

namespace zv {

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QProgressBar(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // it covers all of itself: nothing under it is redrawn
}

void TFlatProgressBar::setPaintedValue(int v) {
  if (v == value()) return;
  setUpdatesEnabled(false);
  setValue(v);
  setUpdatesEnabled(true);  // asks for one paint, with the next frame
}

void TFlatProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();
  painter.fillRect(all, palette().color(QPalette::Base));
  const int span = maximum() - minimum();
  if (span <= 0) return;
  const double done = double(value() - minimum()) / span;
  painter.fillRect(QRect(all.left(), all.top(), int(all.width() * done + 0.5), all.height()),
                   palette().color(QPalette::Highlight));
}

TFlatProgressBar* MakeFlatBar(QWidget* parent, const QString& name, int maximum) {
  auto* bar = new TFlatProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, maximum);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(8);
  return bar;
}

}  // namespace zv
