#include "gui_thread.h"

#include "platform/threads/handoff.h"

#include <QCoreApplication>

namespace zv {

void PostToGui(std::function<void()> work) {
  // Without an application (a test has ended, the program is quitting) there is no GUI thread left to
  // update, and running the work here would race with whatever still owns the state.
  PostQueued(QCoreApplication::instance(), std::move(work));
}

}  // namespace zv
