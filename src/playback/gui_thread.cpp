#include "gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zv {

void PostToGui(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace zv
