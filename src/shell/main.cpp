// The program block: names the application, creates the splash window (which creates everything else)
// and runs the event loop.
#include "platform/audio/audio.h"
#include "platform/webview/web_view.h"
#include "playback/run_mode.h"
#include "playback/shell_state.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// Hooks for tests, CI and the start-up benchmark, once the main window is shown: ZONVALE_REPORT_SHOWN
// prints "shown" on standard output; ZONVALE_EXIT_AFTER_MS exits that many ms later as if the user had
// confirmed it, so the program is seen to come up and go down cleanly.
void startedHooks(QApplication& app) {
  if (qEnvironmentVariableIsSet("ZONVALE_REPORT_SHOWN")) {
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
  }
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("ZONVALE_EXIT_AFTER_MS", &ok);
  if (!ok || ms < 0) return;
  QTimer::singleShot(ms, &app, [] {
    if (!zv::wMainW) {
      QCoreApplication::exit(0);
    } else if (zv::HostedMode) {
      zv::wMainW->close();
    } else {
      zv::wMainW->ExitConfirmed();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  zv::PrepareWebEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZonvaleGold"));
  // The splash window stays the application's first window, hidden: the main window ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);

  int status = 0;
  {
    zv::TFormLoading splash(QApplication::arguments().mid(1));
    QString error;
    if (zv::HostedMode && !zv::HostedPortParameter(zv::ProgramParameters, &error) && !error.isEmpty()) {
      std::fprintf(stderr, "zonvale: %s\n", qPrintable(error));
      return 2;
    }
    QObject::connect(&splash, &zv::TFormLoading::SequenceFinished, &app, [&app] { startedHooks(app); });
    splash.show();
    status = app.exec();
  }
  zv::audio::freeAll();  // the engine's threads end before the statics go
  return status;
}
