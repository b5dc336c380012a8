// Paints part of a widget straight into its window's backing store and shows it at once, outside Qt's
// paint pass: for the frames that change a few pixels many times a second (the highlight, the count-down
// bars), where the pass (its dirty bookkeeping, the clip of every widget it crosses, a painter redirected
// to the widget) costs more than the pixels themselves.
#pragma once

#include <QList>
#include <QRegion>

#include <functional>

class QPainter;
class QWidget;

namespace zv {

// Paints `region` of `widget` (the widget's coordinates) with `paint`, whose painter is in the widget's
// coordinates and draws into the window; `paint` must cover every pixel of the region. True when shown.
// False, with nothing painted, where the pass could show something else: another widget of the window may
// lie over the region, the region is not all inside the widget and its parents, the window is hidden, see-
// through, or not painted by plain raster. The caller then repaints the region the usual way.
// Widgets named in `paintedOver` may lie over the region: `paint` draws them itself.
bool PaintIntoWindow(QWidget* widget, const QRegion& region, const std::function<void(QPainter&)>& paint,
                     const QList<const QWidget*>& paintedOver = {});

// The widgets of the window stacked over `widget` that cross `rect` (the widget's coordinates), lowest
// first: those after it among its parent's children, then those after its parent among its own, and so
// on up to the window.
QList<QWidget*> WidgetsOver(const QWidget* widget, QRect rect);

}  // namespace zv
