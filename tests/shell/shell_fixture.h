// A fresh user for each start: an empty home folder, no sound banks beside the program, a template
// database, a recorder for message boxes and for the end of the program.
#pragma once

#include "library/database/database_lifecycle.h"
#include "library/database/database_template.h"
#include "platform/audio/audio.h"
#include "playback/messages/log.h"
#include "playback/midi/sound_banks.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "shell/startup/command_line.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/splash_window.h"
#include "shell/window/main_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zv::test {

class ShellTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    templateDir_ = new QTemporaryDir;
    QString error;
    ASSERT_TRUE(MakeTemplateDatabase(templateDir_->filePath("ZONVALE.ZVMDB"), &error)) << error.toStdString();
  }
  static void TearDownTestSuite() {
    delete templateDir_;
    templateDir_ = nullptr;
  }

  void SetUp() override {
    home_ = std::make_unique<QTemporaryDir>();
    useHome(home_->path());
    DatabaseTemplateFile = templateDir_->filePath("ZONVALE.ZVMDB");
    AppFolder = appDir_.path();  // no sound banks: their loader reports it and the start goes on
    oldEnder_ = SetApplicationEnder([this] { ++ends; });
    oldPresenter_ = SetInfoMessagePresenter([this](const QString& text) { messages << text; });
    resetProcess();
  }

  void TearDown() override {
    splash.reset();
    audio::freeAll();  // as the program block does: the engine's threads end before the statics go
    SetApplicationEnder(std::move(oldEnder_));
    SetInfoMessagePresenter(std::move(oldPresenter_));
    resetProcess();
    AppFolder.clear();
    DatabaseTemplateFile.clear();
  }

  static void useHome(const QString& path) {
    qputenv("HOME", path.toUtf8());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) qunsetenv(name);
  }

  // What one run of the program leaves in the process, as a new process has it.
  static void resetProcess() {
    HostedMode = false;
    NoMidiMode = false;
    InitDone = ConfirmExit = CloseOnShow = FileBrowserOpen = false;
    BackgroundMusicOn = false;
    NextSong = {};
    SET_DEFAULT_OPTIONS();
  }

  // Starts the program as far as the event loop's first timer: the splash window's whole sequence.
  void start(const QStringList& parameters = {}) {
    splash.reset();
    splash = std::make_unique<TFormLoading>(parameters);
    splash->show();
    splash->Timer1Timer();
    WaitForSoundBanks();  // as a song's start would: the banks' worker is done, a missing bank reported
    QCoreApplication::processEvents();  // queued messages and the first show
  }

  // The program started, its timer stopped and the engine on a manual "no sound" device, so that the
  // test renders time and calls the tick itself.
  void startWithManualEngine() {
    start();
    ASSERT_NE(wMainW, nullptr);
    wMainW->TimerEvent->stop();
    audio::freeAll();
    ID_AUDIODEVICE = 0;
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    PlayerStreams = {};
    TrackStreams = {};
    ClearCurrentSong();
  }

  // 100 ms of the program: the engine renders, what its syncs posted runs, `advance` moves the test's
  // clock, the tick runs.
  template <class Advance>
  static void stepProgram(Advance advance) {
    std::vector<float> out(4410 * 2);
    audio::renderDevice(0, out.data(), 4410);
    QCoreApplication::processEvents();
    advance(100);
    wMainW->TimerEventTimer();
  }

  // Ends a run the way a fresh process would find things: the windows go, the globals are reset.
  void stopProcess() {
    splash.reset();
    resetProcess();
  }

  // Runs the event loop until `done` holds or about two seconds have passed.
  template <class Pred>
  static bool processUntil(Pred done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    return done();
  }

  // Steps the program in real time, 100 ms of sound a `step`, for what runs on the real clock (a video's
  // pictures), until `done` or `ms` passed.
  template <class Step, class Pred>
  static bool stepInRealTime(Step step, Pred done, int ms) {
    QElapsedTimer t;
    t.start();
    int steps = 0;
    while (!done()) {
      if (t.elapsed() > ms) return false;
      if (t.elapsed() >= steps * 100) {
        step();
        ++steps;
      }
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return true;
  }

  std::unique_ptr<TFormLoading> splash;
  int ends = 0;
  QStringList messages;

private:
  static inline QTemporaryDir* templateDir_ = nullptr;
  std::unique_ptr<QTemporaryDir> home_;
  QTemporaryDir appDir_;
  ApplicationEnder oldEnder_;
  InfoMessagePresenter oldPresenter_;
};

}  // namespace zv::test
