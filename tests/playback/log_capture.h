// Catches the developer log's lines for the life of one object, with LOG_ON switched as asked.
#pragma once

#include "playback/state/options.h"

#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace zv::test {

// While an object lives, Qt's messages go into a shared list instead of the previous handler; its
// destructor restores that handler and LOG_ON. A Qt handler is a plain function and carries no
// object, so the list and its mutex are static. A second object would therefore clear the lines of
// the first.
class LogCapture {
public:
  explicit LogCapture(bool logOn = true) : oldLogOn_(LOG_ON.exchange(logOn)) {
    std::lock_guard lock(mutex());
    store().clear();
    oldHandler_ = qInstallMessageHandler(&LogCapture::keep);
  }
  ~LogCapture() {
    qInstallMessageHandler(oldHandler_);
    LOG_ON.store(oldLogOn_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Returns a copy made under the lock, so callers can go through it while other threads still
  // log.
  QStringList lines() const {
    std::lock_guard lock(mutex());
    return store();
  }

private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static QStringList& store() {
    static QStringList s;
    return s;
  }
  static void keep(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard lock(mutex());
    store() << text;
  }
  bool oldLogOn_;
  QtMessageHandler oldHandler_ = nullptr;
};

}  // namespace zv::test
