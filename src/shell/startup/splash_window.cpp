/*
 * Runs the program's creation phase behind a splash window and afterwards owns what it made. The
 * constructor builds the controls, parses the command line and starts a 1 ms timer; Timer1Timer
 * then creates the windows in one go, reporting its steps through SetProgress and label. Windows
 * passed to keep() move into windows_ and their log names into created_. HostedMode shortens the
 * sequence: no data module, and only the main, options and browser windows. The destructor goes
 * backwards: windows first, then the song store, then the data module.
 */
#include "shell/startup/splash_window.h"

#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "playback/gui/window_fit.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"
#include "shell/startup/command_line.h"
#include "shell/startup/startup_steps.h"
#include "shell/window/main_window.h"
#include "shell/windows/debug_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace zv {

TFormLoading::TFormLoading(const QStringList& parameters) {
  FitEveryWindowOnShow();
  CreateControls();
  LogMsg(QStringLiteral("formloading create"));
  ParseCommandLine(parameters);
  Timer1->setInterval(1);
  Timer1->start();
  // Centres on the primary screen: with 1920 by 1080 at the origin, (959, 539) less (333, 168)
  // puts the corner at (626, 371).
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

TFormLoading::~TFormLoading() {
  // Later windows may use earlier ones while they go: destroy them in reverse order of creation.
  while (!windows_.empty()) windows_.pop_back();
  // windows_ owned the form, so this pointer would dangle from here on.
  FormDebug = nullptr;
  close_database();  // the song store reads through the data module: it goes first
  DMMain.reset();
}

void TFormLoading::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  LogMsg(QStringLiteral("form show"));
  LabelVersion->setText(QStringLiteral("Version ") + ProgramVersionText);
}

// Only recolours the link; the event still goes on to the label, and the grey of a press lasts
// until the pointer leaves.
bool TFormLoading::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Labellink) {
    if (event->type() == QEvent::MouseButtonPress) Labellink->setStyleSheet(QStringLiteral("color: #808080;"));
    if (event->type() == QEvent::Leave) Labellink->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
  }
  return QWidget::eventFilter(watched, event);
}

// Records the step and sizes the bar as a share of the base's width: 20 percent of 457 is 91.4,
// cut to 91 pixels.
void TFormLoading::SetProgress(int percent) {
  progress_.push_back(percent);
  const float width = float(percent) / 100.0f * float(RectangleProgBase->width());
  RectangleProgress->resize(int(width), RectangleProgBase->height());
  if (isVisible()) repaint();  // paints now: the sequence runs inside one timer event
}

void TFormLoading::label(const QString& text) {
  LabelLoadInfo->setText(text);
  if (isVisible()) repaint();
}

void TFormLoading::keep(QWidget* window, const QString& logName) {
  if (!window) return;  // a window whose module is not in the program yet
  windows_.emplace_back(window);
  created_ << logName;
  LogMsg(logName);
}

void TFormLoading::Timer1Timer() {
  if (done_) return;
  LogMsg(QStringLiteral("timer init"));
  // Cancels a timer that is still pending when the sequence was called directly.
  Timer1->stop();
  const bool normal = !HostedMode;

  // The database module first: the main window's creation opens the database.
  if (normal) {
    DMMain = std::make_unique<TDMMain>();
    created_ << QStringLiteral("TDMMain");
    LogMsg(QStringLiteral("TDMMain"));
    SetProgress(10);
    label(QStringLiteral("Init Database module"));
  }

  auto* mainWindow = new TwMainW;
  wMainW = mainWindow;
  SetOperatorWindow(mainWindow);  // the boxes and windows of the program open over it
  // Hosted mode shows the main window before the remaining windows are made and drops the splash
  // at once.
  if (!normal) {
    mainWindow->showMaximized();
    hide();
  }
  keep(mainWindow, QStringLiteral("Form1"));
  SetProgress(20);
  label(QStringLiteral("Main window creation"));

  keep(startup::CreateOptionsWindow(), QStringLiteral("Form2"));
  label(QStringLiteral("Options settings"));
  SetProgress(30);

  keep(startup::CreateFileBrowser(), QStringLiteral("FormBrowser"));
  if (normal) {
    SetProgress(40);
    label(QStringLiteral("File explorer initialization"));

    keep(startup::CreateMetronomeWindow(), QStringLiteral("FormMetronome"));
    SetProgress(60);
    keep(startup::CreateSaveWindow(), QStringLiteral("FormSave"));
    SetProgress(70);
    keep(startup::CreateSonglistEditor(), QStringLiteral("SonglistEditor"));
    SetProgress(84);
    label(QStringLiteral("Finalizing main loading"));
    FormDebug = new TFormDebug;
    keep(FormDebug, QStringLiteral("FormDebug"));
    SetProgress(90);
    keep(startup::CreateYoutubeWindow(), QStringLiteral("TFormYoutube"));
    SetProgress(94);
    SetProgress(96);
    keep(startup::CreateZmtWindow(), QStringLiteral("TFormZmt"));
    SetProgress(98);
    keep(startup::CreateBackSongsWindow(), QStringLiteral("TFormBackSongs"));
  }

  mainWindow->setVisible(true);
  hide();
  mainWindow->PanelBackGround->setEnabled(true);
  // Set before the signal, so receivers already see SequenceDone() as true.
  done_ = true;
  emit SequenceFinished();
}

}  // namespace zv
