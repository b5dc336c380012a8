#include "lyrics/flat_progress_bar.h"

#include "lyrics/window_paint.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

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
  const int before = FilledWidth(paintedValue());
  painted_ = v;
  paintedOver_ = value();
  animated_ = true;
  // Only the columns that change colour are painted again, at once (the animation clock steps it: a posted
  // update would wake the event loop a second time); a step within one column paints nothing.
  const int after = FilledWidth(v);
  if (after == before) return;
  const QRect columns(std::min(before, after), 0, std::abs(after - before), height());
  if (!PaintIntoWindow(this, columns, [&](QPainter& painter) { Paint(painter, columns); })) repaint(columns);
}

int TFlatProgressBar::FilledWidth(int v) const {
  const int span = maximum() - minimum();
  if (span <= 0) return 0;
  const double done = double(v - minimum()) / span;
  return std::clamp(int(width() * done + 0.5), 0, width());
}

void TFlatProgressBar::Paint(QPainter& painter, const QRect& within) const {
  const QRect all = rect();
  const QRect filled(all.left(), all.top(), FilledWidth(paintedValue()), all.height());
  painter.fillRect(all & within, palette().color(QPalette::Base));
  painter.fillRect(filled & within, palette().color(QPalette::Highlight));
}

void TFlatProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter, rect());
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
