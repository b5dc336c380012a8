#include "shell/startup/session_end.h"

#include "platform/audio/audio.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"
#include "shell/startup/shutdown.h"
#include "shell/window/main_window.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {

namespace {

int wakePipe[2] = {-1, -1};

// Async-signal-safe: one byte into the pipe; the saves run on the GUI thread.
void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  errno = saved;
}

void endAsExitDoes() {
  if (wMainW) {
    wMainW->ExitWithoutQuestion();
  } else {
    QCoreApplication::exit(0);
  }
}

QtMessageHandler previousHandler = nullptr;
std::function<void()> beforeQuickEnd;
std::atomic<bool> displayLost{false};

// Qt's X11 platform reports a broken connection with this warning and then calls exit(1) from inside the
// event loop: the static objects would go while the audio engine's threads still run, which can hang or
// crash, and nothing would be saved. The exit's saves run here instead and the process ends at once.
bool isLostDisplay(QtMsgType type, const QString& text) {
  return type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")) &&
         QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void endForLostDisplay(const QString& text) {
  LogTag(QStringLiteral("Display"), text);
  if (HostedMode) {
    SAVE_OPTIONS();
  } else if (wMainW) {
    SaveOnExit();
    ReleaseOnExit();
  }
  if (beforeQuickEnd) beforeQuickEnd();
  audio::freeAll();
  std::fflush(nullptr);
  std::_Exit(0);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previousHandler) {
    previousHandler(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
  if (isLostDisplay(type, text) && !displayLost.exchange(true)) endForLostDisplay(text);
}

}  // namespace

void InstallSessionEnd(QObject* context, std::function<void()> releaseBeforeQuickEnd) {
  beforeQuickEnd = std::move(releaseBeforeQuickEnd);
  previousHandler = qInstallMessageHandler(onMessage);
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakePipe) != 0) {
    LogTag(QStringLiteral("Session end"), QStringLiteral("no self-pipe: SIGTERM and SIGHUP end the program unsaved"));
    return;
  }
  ::fcntl(wakePipe[1], F_SETFL, ::fcntl(wakePipe[1], F_GETFL) | O_NONBLOCK);
  auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
    char bytes[16];
    [[maybe_unused]] const ssize_t n = ::read(wakePipe[0], bytes, sizeof bytes);
    endAsExitDoes();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGHUP}) ::sigaction(number, &action, nullptr);
}

}  // namespace zv
