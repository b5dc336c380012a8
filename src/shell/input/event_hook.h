// A routine that sees a widget's events before the widget does: the filter object belongs to `owner`
// (the main window's WindowFilters), so it goes before the widgets it watches.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QEvent;

namespace zv {

using EventHook = std::function<bool(QObject* watched, QEvent* event)>;  // true: the event is eaten

void HookEvents(QObject* target, QObject* owner, EventHook hook);

// Files dragged onto a control: a drag is offered as a link when `accepts` takes its first local file,
// refused otherwise; the drop of an accepted file goes to `dropped`. True for the drag and drop events
// (handled here), false for any other event.
bool HandleFileDrag(QEvent* event, const std::function<bool(const QString& firstFile)>& accepts,
                    const std::function<void(const QString& firstFile)>& dropped);

}  // namespace zv
