#include "gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zv {

void PostToGui(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void RunOnGuiAndWait(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::BlockingQueuedConnection);
}

}  // namespace zv
