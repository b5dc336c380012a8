#include "lyrics/flat_progress_bar.h"

#include <QEvent>
#include <QPainter>

namespace zv {

TFlatProgressBar::TFlatProgressBar(QWidget* parent) : QProgressBar(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // it covers all of itself: nothing under it is redrawn
}

bool TFlatProgressBar::event(QEvent* e) {
  const bool done = QProgressBar::event(e);
  // A style takes the attribute off progress bars when it polishes them (it paints them with rounded,
  // see-through corners); ours are plain rectangles, so the panels under them stay unpainted.
  if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange) setAttribute(Qt::WA_OpaquePaintEvent);
  return done;
}

int TFlatProgressBar::paintedValue() const { return animated_ && paintedOver_ == value() ? painted_ : value(); }

void TFlatProgressBar::setPaintedValue(int v) {
  if (v == paintedValue()) return;
  painted_ = v;
  paintedOver_ = value();
  animated_ = true;
  update();
}

void TFlatProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();
  painter.fillRect(all, palette().color(QPalette::Base));
  const int span = maximum() - minimum();
  if (span <= 0) return;
  const double done = double(paintedValue() - minimum()) / span;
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
