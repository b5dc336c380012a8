// Work run once on the GUI thread after a delay, never by waiting: the toasts' hiding and the steps of
// the wait before the next song. A QTimer by default; tests put a clock of their own in its place.
#pragma once

#include <QObject>

#include <functional>

namespace zv {

// `work` runs `ms` from now unless `context` is gone by then.
using DelayedCaller = std::function<void(QObject* context, int ms, std::function<void()> work)>;

void CallLater(QObject* context, int ms, std::function<void()> work);
// Installs `caller` (empty: the QTimer again); returns the previous one.
DelayedCaller SetDelayedCaller(DelayedCaller caller);

}  // namespace zv
