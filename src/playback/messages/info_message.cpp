// The user's information boxes: callable from any thread, shown later on the GUI thread, one at a time.
#include "playback/messages/log.h"
#include "playback/messages/notice_wait.h"

#include "playback/gui/window_fit.h"
#include "platform/threads/handoff.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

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

// One notice on screen at a time, the others waiting in the order they came: two boxes opened at once
// would stack, the later one hiding the earlier.
struct TNotice {
  QString text;
  bool modal = false;
};
std::deque<TNotice>& waitingNotices() {
  static std::deque<TNotice> q;
  return q;
}
QPointer<QMessageBox>& noticeOnScreen() {
  static QPointer<QMessageBox> box;
  return box;
}
std::atomic<std::uint64_t>& noticeCount() {
  static std::atomic<std::uint64_t> n{0};
  return n;
}

// Run once every notice is answered (the exit waits on them).
std::vector<std::function<void()>>& afterNotices() {
  static std::vector<std::function<void()>> v;
  return v;
}

void runAfterNoticesWhenDone() {
  if (noticeOnScreen() || !waitingNotices().empty()) return;
  for (auto& then : std::exchange(afterNotices(), {})) then();
}

// A box that lets the program run on: no event loop of its own. A modal one holds the other windows'
// input until it is answered.
void showNextNotice() {
  if (waitingNotices().empty()) runAfterNoticesWhenDone();
  if (noticeOnScreen() || waitingNotices().empty() || QCoreApplication::closingDown()) return;
  const TNotice notice = waitingNotices().front();
  waitingNotices().pop_front();
  // Over the main window, where the operator looks (not on the audience's screen), and above it.
  auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), notice.text,
                              QMessageBox::Ok, OperatorWindow());
  box->setObjectName(QStringLiteral("InfoMessage"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(notice.modal ? Qt::ApplicationModal : Qt::NonModal);
  noticeOnScreen() = box;
  // However the box goes (answered, closed, deleted), the next one follows once it is gone.
  QObject::connect(box, &QObject::destroyed, QCoreApplication::instance(),
                   [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &showNextNotice, Qt::QueuedConnection); });
  box->show();
}

void showBox(const QString& text, bool modal) {
  waitingNotices().push_back({text, modal});
  showNextNotice();
}

void present(const QString& text, bool modal) {
  InfoMessagePresenter show;
  {
    std::lock_guard lock(presenterMutex());
    show = presenter();
  }
  if (show)
    show(text);
  else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    showBox(text, modal);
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

std::uint64_t NoticeCount() { return noticeCount().load(); }

void ShowInfoMessage(const QString& text, bool modal) {
  ++noticeCount();
  LogTag(QStringLiteral("ShowInfoMessage"), text);  // what the user was told, for a report
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    // No event loop to queue to (a tool or early start-up): the text still reaches someone.
    present(text, modal);
    return;
  }
  // Queued even on the GUI thread: the caller goes on at once and no event loop is spun inside it.
  PostQueued(app, [text, modal] { present(text, modal); });
}

void WhenNoticesAnswered(std::function<void()> then) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    then();
    return;
  }
  // Behind the notices already posted from this thread, so that they are on screen (or waiting) first.
  PostQueued(app, [then = std::move(then)]() mutable {
    afterNotices().push_back(std::move(then));
    runAfterNoticesWhenDone();
  });
}

}  // namespace zv
