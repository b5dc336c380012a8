// The program block: names the application, creates the splash window (which creates everything else)
// and runs the event loop.
#include "platform/audio/audio.h"
#include "playback/run_mode.h"
#include "playback/shell_state.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/splash_window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// Lets tests and CI start the program and see it come up and go down cleanly: after that many ms the
// program exits as if the user had confirmed it.
void armExitAfter(QApplication& app) {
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
    splash.show();
    armExitAfter(app);
    status = app.exec();
  }
  zv::audio::freeAll();  // the engine's threads end before the statics go
  return status;
}
