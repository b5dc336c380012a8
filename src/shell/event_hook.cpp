/*
 * Lets a plain function act as a Qt event filter by wrapping it in a small QObject that lives as
 * long as its owner.
 */
#include "shell/event_hook.h"

#include <utility>

namespace zv {

namespace {

class THookFilter : public QObject {
public:
  THookFilter(QObject* owner, EventHook hook) : QObject(owner), hook_(std::move(hook)) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return hook_(watched, event); }

private:
  EventHook hook_;
};

}  // namespace

void HookEvents(QObject* target, QObject* owner, EventHook hook) {
  target->installEventFilter(new THookFilter(owner, std::move(hook)));
}

}  // namespace zv
