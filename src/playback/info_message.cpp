// The user's information box: callable from any thread, shown later on the GUI thread, never modal.
#include "playback/log.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QThread>
#include <mutex>

namespace zv {
namespace {

std::mutex& presenterMutex() {
  static std::mutex m;
  return m;
}

InfoMessagePresenter& presenter() {
  static InfoMessagePresenter p;
  return p;
}

void present(const QString& text) {
  InfoMessagePresenter show;
  {
    std::lock_guard lock(presenterMutex());
    show = presenter();
  }
  if (show)
    show(text);
  else
    qWarning().noquote() << "ShowInfoMessage:" << text;
}

}  // namespace

InfoMessagePresenter SetInfoMessagePresenter(InfoMessagePresenter p) {
  std::lock_guard lock(presenterMutex());
  InfoMessagePresenter old = std::move(presenter());
  presenter() = std::move(p);
  return old;
}

void ShowInfoMessage(const QString& text) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    // No event loop to queue to (a tool or early start-up): the text still reaches someone.
    present(text);
    return;
  }
  // Queued even on the GUI thread: the caller goes on at once and no event loop is spun inside it.
  QMetaObject::invokeMethod(app, [text] { present(text); }, Qt::QueuedConnection);
}

}  // namespace zv
