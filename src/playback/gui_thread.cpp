#include "gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zv {

void PostToGui(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application (a test has ended, the program is quitting) there is no GUI thread left to
  // update, and running the work here would race with whatever still owns the state.
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace zv
