#include "lyrics/window_paint.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zv {

namespace {

// No widget stacked above `widget` in any of its parents but those `paintedOver`, nor any child of its
// own, crosses `rect` (the widget's coordinates), and `rect` lies inside the widget and each parent up to
// the window.
bool UncoveredInside(const QWidget* widget, const QRect& rect, const QList<const QWidget*>& paintedOver) {
  if (!widget->rect().contains(rect)) return false;
  for (const QObject* child : widget->children())
    if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible() &&
        static_cast<const QWidget*>(child)->geometry().intersects(rect))
      return false;
  QRect inParent = rect;
  for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
    if (w->testAttribute(Qt::WA_NativeWindow) || w->graphicsEffect()) return false;
    inParent.translate(w->pos());
    if (!w->parentWidget()->rect().contains(inParent)) return false;
  }
  const QList<QWidget*> over = WidgetsOver(widget, rect);
  return std::all_of(over.begin(), over.end(), [&](const QWidget* w) { return paintedOver.contains(w); });
}

}  // namespace

QList<QWidget*> WidgetsOver(const QWidget* widget, QRect rect) {
  QList<QWidget*> found;
  for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
    rect.translate(w->pos());
    const QObjectList& siblings = w->parentWidget()->children();
    for (qsizetype k = siblings.indexOf(const_cast<QWidget*>(w)) + 1; k < siblings.size(); ++k) {
      if (!siblings[k]->isWidgetType()) continue;
      auto* above = static_cast<QWidget*>(siblings[k]);
      if (!above->isWindow() && above->isVisible() && above->geometry().intersects(rect)) found.append(above);
    }
  }
  return found;
}

bool PaintIntoWindow(QWidget* widget, const QRegion& region, const std::function<void(QPainter&)>& paint,
                     const QList<const QWidget*>& paintedOver) {
  if (region.isEmpty() || !widget->isVisible() || !widget->updatesEnabled()) return false;
  QWidget* top = widget->window();
  QWindow* handle = top->windowHandle();
  QBackingStore* store = top->backingStore();
  // A window that composes textures (a GL child) is flushed by Qt's own composition, not a plain flush.
  if (!handle || !store || !handle->isExposed() || handle->surfaceType() != QSurface::RasterSurface ||
      top->testAttribute(Qt::WA_TranslucentBackground) || top->graphicsEffect())
    return false;
  if (!UncoveredInside(widget, region.boundingRect(), paintedOver)) return false;
  const QPoint offset = widget->mapTo(top, QPoint());
  const QRegion inWindow = region.translated(offset);
  store->beginPaint(inWindow);
  QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) {  // a store we do not know how to paint into
    store->endPaint();
    return false;
  }
  {
    QPainter painter(device);
    painter.translate(offset);
    paint(painter);
  }
  store->endPaint();
  store->flush(inWindow, handle);
  return true;
}

}  // namespace zv
