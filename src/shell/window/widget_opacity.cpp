/*
 * Draws a widget at a given opacity through a graphics effect made on first use and reused
 * afterwards, and keeps the value in a property for reading back.
 */
#include "shell/window/widget_opacity.h"

#include <QGraphicsOpacityEffect>
#include <QVariant>
#include <QWidget>

namespace zv {

void SetWidgetOpacity(QWidget* widget, double opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  if (effect->opacity() != opacity) effect->setOpacity(opacity);
  widget->setProperty("opacity", opacity);
}

double WidgetOpacity(const QWidget* widget) {
  const QVariant v = widget->property("opacity");
  // A widget without the property counts as opaque.
  return v.isValid() ? v.toDouble() : 1.0;
}

}  // namespace zv
