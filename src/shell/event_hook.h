// A routine that sees a widget's events before the widget does: the filter object belongs to `owner`
// (the main window's WindowFilters), so it goes before the widgets it watches.
#pragma once

#include <QObject>

#include <functional>

class QEvent;

namespace zv {

using EventHook = std::function<bool(QObject* watched, QEvent* event)>;  // true: the event is eaten

void HookEvents(QObject* target, QObject* owner, EventHook hook);

}  // namespace zv
