// A control's opacity (0..1), drawn through an opacity effect; the value is kept as the property
// "opacity" so that it can be read back.
#pragma once

class QWidget;

namespace zv {

void SetWidgetOpacity(QWidget* widget, double opacity);
double WidgetOpacity(const QWidget* widget);

}  // namespace zv
