// The user's information box: callable from any thread, shown later on the GUI thread, never modal.
#include "playback/log.h"

#include "platform/threads/handoff.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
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

// A window-less box that lets the program run on: no event loop of its own, nothing blocked behind it.
void showBox(const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), text, QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

void present(const QString& text) {
  InfoMessagePresenter show;
  {
    std::lock_guard lock(presenterMutex());
    show = presenter();
  }
  if (show)
    show(text);
  else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    showBox(text);
  else
    qWarning().noquote() << "ShowInfoMessage:" << text;  // no widgets in this process
}

}  // namespace

InfoMessagePresenter SetInfoMessagePresenter(InfoMessagePresenter p) {
  std::lock_guard lock(presenterMutex());
  InfoMessagePresenter old = std::move(presenter());
  presenter() = std::move(p);
  return old;
}

void ShowInfoMessage(const QString& text) {
  LogTag(QStringLiteral("ShowInfoMessage"), text);  // what the user was told, for a report
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    // No event loop to queue to (a tool or early start-up): the text still reaches someone.
    present(text);
    return;
  }
  // Queued even on the GUI thread: the caller goes on at once and no event loop is spun inside it.
  PostQueued(app, [text] { present(text); });
}

}  // namespace zv
