/*
 * Passes delayed work to a replaceable caller, or to a single-shot QTimer when none is installed.
 * Replacing the caller affects later calls only; work already handed over stays where it is.
 */
#include "playback/gui/delayed_call.h"

#include <QTimer>

#include <utility>

namespace zv {

namespace {
DelayedCaller& installed() {
  static DelayedCaller caller;
  return caller;
}
}  // namespace

void CallLater(QObject* context, int ms, std::function<void()> work) {
  if (const DelayedCaller& caller = installed()) {
    caller(context, ms, std::move(work));
    return;
  }
  QTimer::singleShot(ms, context, std::move(work));
}

DelayedCaller SetDelayedCaller(DelayedCaller caller) { return std::exchange(installed(), std::move(caller)); }

}  // namespace zv
