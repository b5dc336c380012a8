// The program block: names the application, creates the splash window (which creates everything else)
// and runs the event loop.
#include "lyrics/karaoke_screen_widget.h"
#include "platform/audio/audio.h"
#include "platform/webview/web_view.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "shell/startup/command_line.h"
#include "shell/startup/data_folders.h"
#include "shell/startup/session_end.h"
#include "shell/startup/single_instance.h"
#include "shell/startup/splash_window.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Hooks for tests, CI and the start-up benchmark, once the main window is shown: ZONVALE_REPORT_SHOWN
// prints "shown" on standard output; ZONVALE_EXIT_AFTER_MS exits that many ms later as if the user had
// confirmed it, so the program is seen to come up and go down cleanly.
void report(const char* line) {
  std::fputs(line, stdout);
  std::fflush(stdout);
}

// For the playing benchmark, ZONVALE_REPORT_PLAY prints "sound" once the playing song is first heard
// (its last block's level above zero), then "minute <frames>" 60 s later with the frames of the karaoke
// rows the window showed in that minute.
void reportPlayHooks(QApplication& app) {
  if (!qEnvironmentVariableIsSet("ZONVALE_REPORT_PLAY") || !zv::wMainW || !zv::wMainW->KaraokeView) return;
  auto* poll = new QTimer(&app);
  poll->setInterval(2);
  QObject::connect(poll, &QTimer::timeout, &app, [poll, &app] {
    const zv::audio::Handle stream = zv::CurrentStream();
    const std::int64_t level = stream ? zv::audio::channelGetLevel(stream) : 0;
    if (level <= 0) return;
    poll->stop();
    const long shownBefore = zv::wMainW->KaraokeView->FramesShown();
    report("sound\n");
    QTimer::singleShot(60000, &app, [shownBefore] {
      if (!zv::wMainW) return;
      report(("minute " + std::to_string(zv::wMainW->KaraokeView->FramesShown() - shownBefore) + "\n").c_str());
    });
  });
  poll->start();
}

void startedHooks(QApplication& app) {
  if (qEnvironmentVariableIsSet("ZONVALE_REPORT_SHOWN")) report("shown\n");
  reportPlayHooks(app);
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

// A later start's request: the running program's window comes to the front (not while it is still
// starting: it shows itself then). ZONVALE_REPORT_SHOWN prints "front" for the tests.
void bringMainWindowToFront() {
  QWidget* window = zv::wMainW;
  if (!window || (!window->isVisible() && !window->isMinimized())) return;
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  if (qEnvironmentVariableIsSet("ZONVALE_REPORT_SHOWN")) report("front\n");
}

}  // namespace

int main(int argc, char** argv) {
  zv::PrepareWebEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZonvaleGold"));
  // The splash window stays the application's first window, hidden: the main window ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);

  // One program per data folder: a second start brings the first one to the front and ends, having
  // written nothing (two programs would each write back the lists they read at their start).
  zv::ParseCommandLine(QApplication::arguments().mid(1));
  std::unique_ptr<zv::TSingleInstance> instance;
  if (!zv::HostedMode) {
    zv::SetDataPaths();
    instance = std::make_unique<zv::TSingleInstance>(zv::DataFolder);
    if (!instance->Claim()) {
      std::fprintf(stderr, "zonvale: already running on \"%s\"; its window is brought to the front.\n",
                   qPrintable(zv::DataFolder));
      return 0;
    }
    instance->OnFrontRequested = bringMainWindowToFront;
  }
  zv::InstallSessionEnd(&app, [&instance] { instance.reset(); });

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
