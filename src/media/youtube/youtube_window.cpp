/*
 * Runs the YouTube window and follows the state of the player page. TimerEventTimer() sends the
 * page a question on each tick; the answer comes back through Send() to JresultAction(), which
 * updates the player state, position and length and raises the requests that a later tick acts on.
 * When a video has ended, YtbEnded() loops it or hands over to the next song through shared flags.
 * The terms panel holds a start back until it is accepted, and eventFilter() routes the child
 * widgets' mouse and key events to their handlers.
 */
#include "media/youtube/youtube_window.h"

#include "library/lists/current_list.h"
#include "library/windows/interface_utils.h"
#include "media/media_host.h"
#include "media/youtube/youtube_link.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_texts.h"
#include "platform/desktop/url_open.h"
#include "platform/webview/web_view.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace zv {
namespace {

// The number from the 10th character on, 0 when it is not a whole number.
int answerNumber(const QString& s) {
  bool ok = false;
  // The tag has eight characters and one separator follows, so ytb_cdur:215 gives 215.
  const int n = s.mid(9, 255).toInt(&ok);
  return ok ? n : 0;
}

void setOpacity(QWidget* w, double opacity) {
  if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect())) effect->setOpacity(opacity);
}

}  // namespace

TFormYoutube::TFormYoutube(QWidget* owner, WebBrowser* browser) : QWidget(owner, Qt::Window) {
  buildUi();
  TMSFNCWebBrowser = browser ? browser : Host().MainWebBrowser();
  CatalogueBrowser = WebBrowser1;
  FormYoutube = this;
}

TFormYoutube::~TFormYoutube() {
  LogMsg(QStringLiteral("formyoutube destroy"));
  // If another window has taken the pointer over, it stays.
  if (FormYoutube == this) FormYoutube = nullptr;
}

void TFormYoutube::Send(const QString& command, bool answered) {
  if (!TMSFNCWebBrowser) return;
  if (!answered) {
    TMSFNCWebBrowser->ExecuteJavaScript(command);
    return;
  }
  const int page = PageGeneration;
  QPointer<TFormYoutube> self(this);
  // By the time of the answer the window may be gone or ShowYoutube() may have loaded another
  // page, and an old page's status must not change the new one's state.
  TMSFNCWebBrowser->ExecuteJavaScript(command, [self, page](const QString& result) {
    if (self && page == self->PageGeneration) self->JresultAction(result);
  });
}

// ---- player control -------------------------------------------------------------------------------

void TFormYoutube::ButtonPlayClick() {
  if (TMSFNCWebBrowser) {
    TMSFNCWebBrowser->FillParent();
    TMSFNCWebBrowser->SetBrowserVisible(true);
  }
  // Playing or paused, the page toggles. From another state, such as 0 after a stop, the video is
  // started and the timer that YoutubeStop() halted runs again.
  if (YtbPlayerState == 1 || YtbPlayerState == 2) {
    Send(QStringLiteral("pauseresumeVideo()"));
  } else {
    Send(QStringLiteral("playVideo()"));
    TimerEvent->start();
  }
}

void TFormYoutube::Seek_YTBPERC(float nperc) {
  // 25 percent of 215 seconds is 53.75, cut to seekVideo(53).
  Send(QStringLiteral("seekVideo(%1)").arg(static_cast<int>(nperc / 100.0f * static_cast<float>(YtbDuration))));
}

void TFormYoutube::ToneSet(int nVal) { Send(QStringLiteral("setPitch(%1)").arg(nVal)); }

void TFormYoutube::VolumeSet(int nVal) { Send(QStringLiteral("setPlayerVolume(%1)").arg(nVal)); }

void TFormYoutube::JresultAction(const QString& jresString) {
  QString s = jresString;
  s.remove(u'"');
  // ytb_stat:1 becomes 1; the position and length answers keep their tags for the last two
  // branches.
  if (s.left(8) == QStringLiteral("ytb_stat")) s = s.mid(9, 255);
  if (s == QStringLiteral("-1")) {
    // Pitch and volume go out ahead of playVideo(). The whole branch repeats on each poll that
    // still answers -1.
    if (KeyShift != 0) ToneSet(KeyShift);
    SetSongVolume(static_cast<float>(SongVolume.load()));
    if (!NO_AUTOSTART) Send(QStringLiteral("playVideo()"));
    RequestDuration = true;
    YtbPlayerState = -1;
    ButtonPlay->setText(QStringLiteral("Play"));
    Shell().SetPlayButtonImage(0);
  } else if (s == QStringLiteral("1")) {
    ButtonPlay->setText(QStringLiteral("Pause"));
    Shell().SetPlayButtonImage(1);
    YtbPlayerState = 1;
    EndHandled = false;  // playing again (a loop's restart): its end counts again
  } else if (s == QStringLiteral("2")) {
    ButtonPlay->setText(QStringLiteral("Play"));
    Shell().SetPlayButtonImage(0);
    YtbPlayerState = 2;
  } else if (s == QStringLiteral("0") && !RequestStop && !EndHandled) {
    // The video ended: the next tick stops the page and hands over, once.
    ButtonPlay->setText(QStringLiteral("Play"));
    Shell().SetPlayButtonImage(0);
    RequestStop = true;
    // The page may go on answering 0; without this mark the end would be handled again once
    // RequestStop is cleared.
    EndHandled = true;
    YtbPlayerState = 0;
  } else if (s.startsWith(QStringLiteral("ytb_cdur"))) {
    YtbDuration = answerNumber(s);
  } else if (s.startsWith(QStringLiteral("ytb_ctme"))) {
    YtbCurrentTime = answerNumber(s);
  }
}

void TFormYoutube::YtbEnded() {
  // The tick has already sent stopVideo(), so these two commands start the page again, from 0
  // whatever start second the song had. EndHandled stays set until status 1 arrives.
  if (CurrentSlotLoop) {
    Send(QStringLiteral("seekVideo(0)"));
    Send(QStringLiteral("playVideo()"));
    return;
  }
  PlaybackEnded = true;
  Shell().ResetInterface(NextSongIsStop || WAIT_ALWAYS);
  if (!IsYoutubeKind(NextSong.tipo)) TimerEvent->stop();
  // With no next song, an open save window, a running fade or WAIT_ALWAYS, nothing is handed over.
  // Otherwise the song is copied before the flag is raised, so that whoever acts on the flag finds
  // it in place.
  if (!NextSongIsStop && !SaveWindowOpen && !FadeRunning && !WAIT_ALWAYS) {
    hide();
    CurrentSong = NextSong;
    PlayNextRequested = true;
    LogMsg(QStringLiteral("YtbEnded"));
  }
}

void TFormYoutube::TimerEventTimer() {
  if (TimerCycles >= 101) TimerCycles = 0;
  ++TimerCycles;
  // Length comes first, then the stop, then the usual polling. The two requests return early, so a
  // tick spent on them leaves the labels as they were.
  if (RequestDuration) {
    RequestDuration = false;
    Send(QStringLiteral("getDuration()"), true);
    return;
  }
  if (RequestStop) {
    RequestStop = false;
    // Sent ahead of YtbEnded(), whose loop branch seeks and plays: the other way round, the stop
    // would end the restarted video.
    Send(QStringLiteral("stopVideo()"), true);
    YtbEnded();
    return;
  }
  // Cycles 5, 10 and so on ask for the position, the others for the status.
  Send(TimerCycles % 5 == 0 ? QStringLiteral("getCurrentTime()") : QStringLiteral("getStatus()"), true);
  displayWork();
}

void TFormYoutube::displayWork() {
  if (ShowRemainingTime)
    LabelTime->setText(u'-' + SecondsToMinSec(YtbDuration - YtbCurrentTime));
  else
    LabelTime->setText(SecondsToMinSec(YtbCurrentTime));
  LabelDuration->setText(SecondsToMinSec(YtbDuration));
  if (TimerCycles % 5 == 0) Host().SetLabelTime(LabelTime->text());
  LabelCurrent->setText(Shell().CurrentCaption());
  LabelNext->setText(Shell().NextCaption());
  ButtonStartPlay->setEnabled(!NextSongIsStop);
  // Each tick takes its interval off the 2000 ms set by ShowYtbControls(true) or by a move on the
  // bar; at 0 the bar is switched off again.
  if (TimeToSeekOff > 0) TimeToSeekOff -= TimerEvent->interval();
  if (TimeToSeekOff <= 0) ShowYtbControls(false);
  // The test on the length keeps the division valid; 60 of 215 seconds gives about 27.9.
  if (!SeekBarHover && YtbDuration > 0)
    Host().SetProgressSeekBottom(static_cast<double>(YtbCurrentTime) / YtbDuration * 100.0);
}

// ---- the window -----------------------------------------------------------------------------------

void TFormYoutube::SET_SIZE() {
  if (CONTROLS_SIZE > 4) return;
  const double f = ScaleFactorValue(static_cast<TZVScaleFactor>(CONTROLS_SIZE));
  for (QWidget* w : {PanelTop, static_cast<QWidget*>(ButtonYTBcreate), PanelBottom, static_cast<QWidget*>(ButtonSTOPSimple)})
    ScaleWidget(w, f, f);
}

void TFormYoutube::LoadLanguages() {
  ButtonSearch->setText(YtbMessage(16, "Search"));
  LabelYTBinfo->setText(YtbMessage(69, "The use of your YOUTUBE streaming media is subject to the acceptance of YOUTUBE SERVICE TERMS."));
  LabelQuestion->setText(YtbMessage(70, "Do you accept YOUTUBE's Terms of Service?"));
  LabelreadTerms->setText(YtbMessage(72, "READ YOUTUBE SERVICE TERMS"));
  ButtonAgree->setText(YtbMessage(71, "I 've read YouTube Terms of Service and I agree."));
  ButtonYTBcreate->setText(YtbMessage(75, "Add to 'My songs'"));
}

void TFormYoutube::FormShow() {
  SET_SIZE();
  PanelSearch->hide();
  PanelYoutubeTerms->setVisible(!YtbTermsAccepted);
  LoadLanguages();
  // The rest a moment later, as the window first paints.
  QTimer::singleShot(100, this, [self = QPointer<TFormYoutube>(this)] {
    if (!self) return;
    // Visible but disabled until the terms are accepted; ButtonAgreeClick() enables it.
    self->PanelSearch->setEnabled(YtbTermsAccepted);
    self->PanelSearch->show();
    self->LabelNext->setText(Shell().NextCaption().left(32));
    self->LabelCurrent->setText(Shell().CurrentCaption());
    self->TimerEvent->start();
    self->ButtonSTOPSimple->hide();
    self->PanelBottom->show();
    self->Layout1->hide();
  });
}

void TFormYoutube::FormHide() {
  PanelLoading->hide();
  LogMsg(QStringLiteral("form hide"));
}

void TFormYoutube::ButtonAgreeClick() {
  YtbTermsAccepted = true;
  PanelYoutubeTerms->hide();
  PanelSearch->setEnabled(true);
  // A start held back by playChecked() goes on here, with the address it left in YtbPlayerUrl; its
  // version check has already passed.
  if (YtbPlayAfterTerms) {
    PanelSearch->hide();
    PanelYTB->show();
    ShowYoutube();
    YtbPlayAfterTerms = false;
  }
}

void TFormYoutube::ButtonCancelClick() { close(); }

void TFormYoutube::LabelreadTermsClick() { TURL::Open(YtbSiteUrl + QStringLiteral("/t/terms")); }

void TFormYoutube::ShowYtbControls(bool show) {
  ProgressSeek->setEnabled(show);
  // Switched off, the bar also lets mouse events through to the widget beneath.
  ProgressSeek->setAttribute(Qt::WA_TransparentForMouseEvents, !show);
  ProgressSeek->setFixedHeight(28);
  if (show) TimeToSeekOff = 2000;
}

void TFormYoutube::PanelBottomMouseEnter() {
  // Entering the seek bar sets StopGesture, so an enter event of the panel during that time is
  // used up without switching the controls on.
  if (StopGesture)
    StopGesture = false;
  else
    ShowYtbControls(true);
}

void TFormYoutube::ProgressSeekMouseEnter() {
  SeekBarHover = StopGesture = true;
  setOpacity(ProgressSeek, 1.0);
}

void TFormYoutube::ProgressSeekMouseLeave() {
  SeekBarHover = StopGesture = false;
  setOpacity(ProgressSeek, 0.5);
}

void TFormYoutube::ProgressSeekMouseDown(double x) {
  // At least 1, so that the division holds. With a width of 200 and a maximum of 100, x = 50 sets
  // 25.
  const int width = std::max(1, ProgressSeek->width());
  ProgressSeek->setValue(static_cast<int>(x / width * ProgressSeek->maximum()));
}

void TFormYoutube::ProgressSeekMouseMove(double x) {
  // A move changes only the bar; the page gets its seek on release. The fresh 2000 ms keep the bar
  // from being switched off meanwhile.
  ProgressSeekMouseDown(x);
  TimeToSeekOff = 2000;
}

void TFormYoutube::ProgressSeekMouseUp() {
  Seek_YTBPERC(static_cast<float>(ProgressSeek->value()) * 100.0f / static_cast<float>(ProgressSeek->maximum()));
}

void TFormYoutube::LabelTimeClick() { ShowRemainingTime = !ShowRemainingTime; }

// From here on YtbEnded() hands no song over, and displayWork() keeps the start button disabled.
void TFormYoutube::LabelNextClick() {
  // No next song: the list's end state with its caption, as the player core reads it.
  NextSongIsStop = true;
  Shell().SetNextCaption(QStringLiteral("STOP"));
  Shell().SetNextFullScreenCaption(QString());
}

void TFormYoutube::ButtonYTBStopClick() {
  if (WebBrowser1) WebBrowser1->hide();
  YoutubeStop();
  QTimer::singleShot(200, this, [self = QPointer<TFormYoutube>(this)] {
    if (!self) return;
    if (CurrentSong.tipo == mftYTBS) {
      LogMsg(QStringLiteral("stop mftYTBS"));
      self->PanelSearch->show();
      self->PanelYTB->hide();
      self->show();
    }
    self->close();
  });
}

void TFormYoutube::ButtonCloseClick() {
  if (WebBrowser1) WebBrowser1->hide();
  QTimer::singleShot(100, this, [self = QPointer<TFormYoutube>(this)] {
    if (self) self->close();
  });
}

void TFormYoutube::ButtonStartPlayClick() {
  // The stop commands go out now and the host's start follows 250 ms later, unless the window is
  // destroyed first, as it is the timer's context.
  YoutubeStop();
  QTimer::singleShot(250, this, [] { Host().ButtonStartPlayClick(); });
}

void TFormYoutube::ButtonYTBcreateClick() { SaveCurrentYtb(); }

void TFormYoutube::ButtonCurrSonglistClick() {
  ButtonCurrSonglist->setProperty("Tag", CurrentSonglist);
  Host().SlistSpButtonClick(CurrentSonglist);
  hide();
}

void TFormYoutube::ButtonSonglistClick() {
  ButtonCurrSonglist->setProperty("Tag", CurrentSonglist);
  hide();
  Host().ButtonSongListClick();
  Host().ShowButtonReturnVideo();
}

void TFormYoutube::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, such as a restore after minimising, and must
  // not run the set-up again.
  if (!event->spontaneous()) FormShow();
}

void TFormYoutube::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

bool TFormYoutube::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == PanelBottom && type == QEvent::Enter) {
    PanelBottomMouseEnter();
  } else if (watched == ProgressSeek) {
    if (type == QEvent::Enter) ProgressSeekMouseEnter();
    if (type == QEvent::Leave) ProgressSeekMouseLeave();
    if (type == QEvent::MouseButtonPress) ProgressSeekMouseDown(static_cast<QMouseEvent*>(event)->position().x());
    if (type == QEvent::MouseMove) ProgressSeekMouseMove(static_cast<QMouseEvent*>(event)->position().x());
    if (type == QEvent::MouseButtonRelease) ProgressSeekMouseUp();
  } else if ((watched == LabelTime || watched == LabelDuration) && type == QEvent::MouseButtonRelease) {
    LabelTimeClick();
  } else if (watched == LabelNext && type == QEvent::MouseButtonRelease) {
    LabelNextClick();
  } else if (watched == LabelreadTerms && type == QEvent::MouseButtonRelease) {
    LabelreadTermsClick();
  } else if (watched == EditTitle && type == QEvent::KeyPress) {
    EditTitleKeyDown(static_cast<QKeyEvent*>(event)->key());
  } else if (watched == ListBox1 && type == QEvent::KeyPress) {
    ListBox1KeyDown(static_cast<QKeyEvent*>(event)->key());
  }
  // The base class does not swallow the event, so the widget still reacts itself after the
  // handler, as the line edit does to its keys.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zv
