#include "shell/window/main_window.h"

#include "library/lists/library_layer.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/lyrics_layer.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/notice_wait.h"
#include "playback/midi/sound_banks.h"
#include "playback/players/test_recorder.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "shell/input/keyboard_map.h"
#include "shell/input/remote_link.h"
#include "shell/panels/function_keys.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/next_song_box.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/song_search.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/startup/close_form.h"
#include "shell/startup/command_line.h"
#include "shell/startup/initialize_all.h"
#include "shell/startup/interface_language.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/startup_steps.h"
#include "shell/tick/main_tick.h"
#include "shell/tick/next_song_start.h"
#include "shell/tick/tick_duties.h"
#include "shell/window/file_browser_openers.h"
#include "shell/window/karaoke_monitor_button.h"
#include "shell/window/main_database_button.h"
#include "shell/window/main_editor_services.h"
#include "shell/window/main_media_host.h"
#include "shell/window/main_menus.h"
#include "shell/window/main_panel_services.h"
#include "shell/window/main_video.h"
#include "shell/window/main_window_services.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSysInfo>
#include <QTableWidget>
#include <QTimer>

namespace zv {

TwMainW::TwMainW() : WindowFilters(new QObject(this)) {
  CreateControls();
  ConnectTransportControls(*this);
  ConnectSongGrid(*this);
  ConnectSonglistPanel(*this);
  ConnectKaraokeMonitorButton(*this);
  KaraokePanel = std::make_unique<TKaraokePanel>(*this);
  NextBox = std::make_unique<TNextSongBox>(*this);
  FnKeys = std::make_unique<TFunctionKeys>(*this);
  SongSearch = std::make_unique<TSongSearch>(*this);
  ConnectKeyboardMap(*this);
  ConnectSlotLongPress(*this);
  connect(ButtonOpen, &QPushButton::clicked, this, [this] { ButtonOpenClick(*this); });
  ConnectDatabaseButton(*this);
  NextSongStart = std::make_unique<TNextSongStart>(*this);
  KaraokeView->SetLyricClock([] { return LyricClockMs(); });
  services_ = std::make_unique<TMainWindowServices>(*this);
  previousServices_ = InstallShellServices(services_.get());
  tickDuties_ = std::make_unique<TMainTickDuties>(*this);
  previousTickDuties_ = InstallTickServices(tickDuties_.get());
  panelServices_ = std::make_unique<TMainPanelServices>(*this);
  previousPanelServices_ = InstallPanelServices(panelServices_.get());
  editorServices_ = std::make_unique<TMainEditorServices>(*this);
  previousEditorServices_ = InstallEditorServices(editorServices_.get());
  mediaHost_ = std::make_unique<TMainMediaHost>(*this);
  previousMediaHost_ = InstallMediaHost(mediaHost_.get());
  InstallLyricsLayer();  // song start reaches the lyrics readers through it
  InstallLibraryLayer();  // and the open list and next song through this one
  ConnectVideo(*this);    // and the video engine through the media layer
  FormCreate();
}

TwMainW::~TwMainW() {
  hide();  // while still whole: the controls' event filters see the deactivation that a close sends
  WaitForSoundBanks();  // the banks' worker, started by this window's start-up, ends with it
  delete WindowFilters;
  WindowFilters = nullptr;
  // The remote link's disconnect belongs to the link; errors there are ignored.
  InstallShellServices(previousServices_);
  InstallTickServices(previousTickDuties_);
  InstallPanelServices(previousPanelServices_);
  InstallEditorServices(previousEditorServices_);
  InstallMediaHost(previousMediaHost_);
  if (KaraokeScreen == &KaraokeView->Screen()) KaraokeScreen = nullptr;  // the screen goes with its panel
  startup::FreeSongBook();
  FreeKaraokeMonitor(*this);
  // The controls go while the window is still whole: the event filters of their handlers (children of
  // the window made after them) see their last events with the window they were made for.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  if (wMainW == this) wMainW = nullptr;
}

void TwMainW::FormCreate() {
  if (HostedMode) {
    ZvSpinraPort = HostedPortParameter(ProgramParameters, nullptr).value_or(0);
    startup::SetInKaraokeScreenMode(*this);
  }
  startup::CreateMainWebBrowser(*this);
  startup::ResetCurrentSonglist();
  setVisible(false);  // shown by the splash window at the end of start-up

  LoadInterfaceLanguage(GetOSLangID());

  ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  DateSeparator = QLatin1Char('-');

  LogMsg(QStringLiteral("before initialize all"));
  InitializeAll(*this);
  LogMsg(QStringLiteral("after initialize all"));

  ConfirmExit = true;
  OSMajorVersion = QSysInfo::productVersion().section(QLatin1Char('.'), 0, 0).toInt();
  LogInt(QStringLiteral("SO_MAINVERSION"), OSMajorVersion);

  startup::CreateMainWindowMenu(*this);
  SetMainWindowTexts();

  const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
  LogTag(QStringLiteral("SysInfo"), QSysInfo::prettyProductName() + QStringLiteral("\rScreen =") +
                                        QString::number(screen.width()) + QStringLiteral("x") +
                                        QString::number(screen.height()));

  // The grid scrolls vertically only, by the keys and the wheel; its handlers come with the grid.
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FDefaultGridFontFamily = StringGrid1->font().family();

  LabelDebug->hide();
  FStartupFileDone = false;
  TimerEvent->start();

  if (HostedMode && !startup::ConnectRemoteLink(*this, ZvSpinraPort)) CloseOnShow = true;
}

void TwMainW::SetMainWindowTexts() {
  ButtonPre->setToolTip(Messages[200] + QStringLiteral(" [J]"));
  ButtonKarEditor->setToolTip(Messages[248]);
  if (Menus) {
    Menus->MenuItemBackGroundSongs->setText(Messages[186]);
    Menus->MenuItemKarEditor->setText(Messages[248]);
  }
  ButtonBackGround->updateGeometry();  // the room of its painted caption follows the language
  // Controls of window parts that may not be made yet are found by name.
  const auto setText = [this](const char* name, const QString& text) {
    for (QObject* root : std::initializer_list<QObject*>{this, CloseForm})
      if (root)
        if (auto* c = root->findChild<QWidget*>(QLatin1String(name))) c->setProperty("text", text);
  };
  setText("ButtonBook", Messages[3]);
  setText("LabelPexit", Messages[5]);
  setText("ButtonExitNow", Messages[6]);
  setText("ButtonExitCancel", Messages[7]);
  setText("ButtonWebGo", Messages[16]);
  setText("Label5", Messages[17]);
  ButtonAddF10->setText(Messages[19]);
  ButtonDelF10->setText(Messages[21]);
  ButtonClearF10->setText(Messages[20]);
  SlistSpButton[10]->setText(Messages[163]);
  CheckAllSonglist->setText(Messages[164]);
  CheckSearchEx->setText(Messages[195]);
}

void TwMainW::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

void TwMainW::FormShow() {
  if (CloseOnShow) {
    TimerEvent->stop();
    ConfirmExit = false;
    QTimer::singleShot(0, this, &QWidget::close);  // after the show has finished
    return;
  }
  if (FStartupFileDone) return;
  const QString song = StartupSongParameter(ProgramParameters);
  if (song.isEmpty()) return;  // no parameter, or one that is not a file (the hosted switch included)
  FStartupFileDone = true;
  // Started once the window is on screen: the song's load (and the banks it waits for) comes after.
  QTimer::singleShot(0, this, [this, song] {
    startup::StopPlayback();
    startup::RESET_INTERFACE(*this, 0);
    startup::PlaySongAt(0, song);
  });
}

void TwMainW::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) LogMsg(QStringLiteral("activate"));
}

void TwMainW::ButtonCloseAppClick() { close(); }

void TwMainW::Button1Click() { StartRecording(); }

void TwMainW::Button2Click() {
  StopRecording();
  SaveRecording();
  FreeRecording();
}

void TwMainW::SetPlayImage(int index) {
  WakeTick();  // a song starts, pauses or stops: the tick follows it from now
  ButtonPlay->setProperty("imageIndex", index);
  ButtonPlay->setText(index == 1 ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void TwMainW::closeEvent(QCloseEvent* event) {
  if (exitApproved_ || FormCloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TwMainW::FormCloseQuery() {
  if (HostedMode) {
    TimerEvent->stop();
    SAVE_OPTIONS();
    startup::StopPlayback();
    if (startup::RemoteLinkConnected()) startup::SendRemoteLine(RemoteSongId + QStringLiteral("|finish"));
    ConfirmExit = false;
    exitApproved_ = true;
    QTimer::singleShot(400, qApp, [] { EndApplication(); });  // lets the finish line reach the host
    return true;
  }
  if (exitStarted_) return false;  // the exit's saves ran; the end waits for the user's answer
  if (ConfirmExit) {
    // Asked without waiting: the answer arrives in finished(), and "NO" leaves everything running.
    if (!CloseForm) {
      CloseForm = new TCloseForm(this);
      connect(CloseForm, &QDialog::finished, this, [this](int result) {
        if (result == TCloseForm::ResultYes) ExitConfirmed();
      });
    }
    CloseForm->open();
    return false;
  }
  exitStarted_ = true;
  const std::uint64_t told = NoticeCount();
  SaveOnExit();
  if (FileBrowserOpen) startup::CloseFileBrowser();
  if (NoticeCount() != told) {
    WhenNoticesAnswered([this] { endAfterExit(); });  // a save failed: the window stays until it is answered
    return false;
  }
  exitApproved_ = true;
  EndApplication();
  return true;
}

void TwMainW::ExitConfirmed() { finishExit(true); }

void TwMainW::ExitWithoutQuestion() {
  if (HostedMode) {
    close();
    return;
  }
  if (CloseForm && CloseForm->isVisible()) CloseForm->reject();
  if (exitStarted_) {
    endAfterExit();  // the saves ran already; the answer to a failed one is not waited for any more
    return;
  }
  finishExit(false);
}

void TwMainW::endAfterExit() {
  if (exitApproved_) return;
  exitApproved_ = true;
  close();
  EndApplication();
}

void TwMainW::finishExit(bool waitForAnswers) {
  if (exitApproved_ || exitStarted_) return;  // the players are freed once
  exitStarted_ = true;
  ConfirmExit = false;
  TimerEvent->stop();
  const std::uint64_t told = NoticeCount();
  SaveOnExit();
  ReleaseOnExit();
  if (waitForAnswers && NoticeCount() != told) {
    WhenNoticesAnswered([this] { endAfterExit(); });  // what failed is seen before the window goes
  } else {
    endAfterExit();
  }
}

}  // namespace zv
