/*
 * Starts, steers and stops a video in the main window's browser. Youtube_PLAY() needs a passed
 * version check, whose answer comes later; playChecked() then stores the code, start second and
 * page address, and ShowYoutube() loads that address, at once or after the terms are accepted.
 * From there the window's timer polls the page, while the seek and stop calls send it script
 * commands. A generation number ties a version answer to its start, so a start or stop made
 * meanwhile cancels it.
 */
#include "media/youtube/youtube_player.h"

#include "library/web/web_service_settings.h"
#include "media/media_host.h"
#include "media/youtube/youtube_address.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_texts.h"
#include "media/youtube/youtube_window.h"
#include "platform/desktop/url_open.h"
#include "platform/webview/web_browser.h"
#include "platform/webview/web_view.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/shell_state.h"
#include "playback/text/web_helpers.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QFile>
#include <QTimer>
#include <QUrl>

// Outside the namespace because Q_INIT_RESOURCE declares a function that must be found at global
// scope.
static void initYoutubeResources() { Q_INIT_RESOURCE(youtube); }

namespace zv {
namespace {

// Each start and each stop: a version answer for an older one is dropped.
int startGeneration = 0;

void playChecked(const QString& code) {
  YtbVersionOk = true;
  YtbLastCode = code;
  const TYtbStart start = SplitYtbCode(code, StartPositionMs);
  YtbStartSeconds = start.startSeconds;
  TFormYoutube& form = EnsureYoutubeWindow();
  YtbPlayerUrl = YtbPageUrl(start);
  // Added before ShowYoutube() navigates, and once only: later starts find the flag set.
  if (!YtbScriptInjected && form.TMSFNCWebBrowser) {
    form.TMSFNCWebBrowser->AddScriptToAllFrames(QStringLiteral("zonvale-pitch"), YtbPitchScript());
    YtbScriptInjected = true;
  }
  if (YtbTermsAccepted) {
    ShowYoutube();
    form.PanelSearch->hide();
    form.PanelYTB->show();
  } else {
    form.show();  // the terms panel
    YtbPlayAfterTerms = true;
  }
}

}  // namespace

QString YtbPitchScript() {
  static const bool resources = (initYoutubeResources(), true);
  (void)resources;
  QFile file(QStringLiteral(":/youtube/youtube_pitch.js"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TFormYoutube& EnsureYoutubeWindow() {
  // The constructor stores the new window in FormYoutube, so the pointer is not lost and the
  // return below is valid.
  if (!FormYoutube) new TFormYoutube;
  return *FormYoutube;
}

void Youtube_PLAY(const QString& code) {
  LogTag(QStringLiteral("YTB_code"), code);
  // Counted even for an empty code, which thus cancels a start still waiting for its answer.
  const int generation = ++startGeneration;
  if (code.isEmpty()) return;
  if (YtbVersionOk) {
    playChecked(code);
    return;
  }
  GetURLAsStringLater(WebServiceUrl(QStringLiteral("/zvversfr.php")), QCoreApplication::instance(),
                      [code, generation](const QString& reply) {
                        if (generation != startGeneration) return;  // another start or a stop came first
                        if (!CheckServerVersion(reply)) {
                          // A failed check has already shown its error box, so the question is
                          // kept for a service that announces a higher version.
                          if (!YtbVersionCheckFailed) AskUpdateQuestion();
                          return;
                        }
                        playChecked(code);
                      });
}

bool CheckServerVersion(const QString& answer) {
  const QString announcedText = answer.mid(38, 5);
  LogTag(QStringLiteral("getver"), announcedText);
  const int own = VersionNumber(ProgramVersionText, true);
  LogTag(QStringLiteral("ExtractNumberFromString"), QString::number(own));
  try {
    const int announced = VersionNumber(announcedText, false);
    YtbVersionCheckFailed = false;
    return announced <= own;
  } catch (const WebHelperError&) {
    ShowInfoMessage(YtbInternetError());
    YtbVersionCheckFailed = true;
    return false;
  }
}

void AskUpdateQuestion() {
  AskYesNoLater(Shell().DialogParent(), YtbMessage(67, "To use the YouTube service it is necessary to update the software"),
                [](bool yes) {
                  if (!yes) return;
                  TURL::Open(WebServiceUrl(QStringLiteral("/download_new.php?code=")) +
                             QString::fromLatin1(QUrl::toPercentEncoding(ProductDownloadCode)));
                  if (InitDone)
                    Host().CloseWithoutQuestion();
                  else
                    CloseOnShow = true;
                });
}

void ShowYoutube() {
  TFormYoutube& form = EnsureYoutubeWindow();
  form.ButtonYTBcreate->setVisible(CurrentSong.tipo == mftYTBS || CurrentSong.tipo == mftYTBC);
  // One second until the page reports its length: displayWork() divides by it, and a seek to 50
  // percent meanwhile gives 0.
  YtbDuration = 1;
  YtbCurrentTime = 0;
  form.hide();
  form.PanelSearch->hide();
  if (IsYoutubeKind(CurrentSong.tipo) && form.TMSFNCWebBrowser) {
    WebBrowser& browser = *form.TMSFNCWebBrowser;
    browser.SetBrowserVisible(true);
    browser.FillParent();
    // Answers to questions put to the page before carry the old number and are dropped in Send(),
    // so its end cannot stop this video. The flags below are cleared for the same reason.
    ++form.PageGeneration;
    form.EndHandled = false;
    form.RequestStop = false;
    form.RequestDuration = false;
    browser.Navigate(YtbPlayerUrl);
  }
  form.TimerEvent->start();
}

void YoutubeSeekBy(int seconds) {
  // Counts from the position last polled: 60 with -10 sends seekVideo(50).
  if (FormYoutube) FormYoutube->Send(QStringLiteral("seekVideo(%1)").arg(YtbCurrentTime + seconds));
}

void YoutubeSeekTo(int seconds) {
  if (FormYoutube) FormYoutube->Send(QStringLiteral("seekVideo(%1)").arg(seconds));
}

void YoutubeStop() {
  LogMsg(QStringLiteral("youtube_stop"));
  // Ahead of the window test, so that a waiting start is cancelled even when no window exists.
  ++startGeneration;
  if (!FormYoutube) return;
  TFormYoutube& form = *FormYoutube;
  const QString idlePage = WebServiceUrl(YoutubeCatalogue[1]);
  if (form.CatalogueBrowser) {
    // Only a browser that has shown another page goes back: an idle one never starts its engine.
    const QString shown = form.CatalogueBrowser->Url();
    if (!shown.isEmpty() && shown != idlePage) form.CatalogueBrowser->Navigate(idlePage);
    form.CatalogueBrowser->SetBrowserVisible(false);
  }
  form.hide();
  if (form.TMSFNCWebBrowser) form.TMSFNCWebBrowser->SetBrowserVisible(false);
  form.PanelSearch->hide();
  Host().SetProgressSeekBottom(0);
  // A YouTube song is left paused at its start second, ready to play again; for another kind the
  // page is stopped.
  if (IsYoutubeKind(CurrentSong.tipo)) {
    form.Send(QStringLiteral("pauseVideo()"));
    form.Send(QStringLiteral("seekVideo(%1)").arg(YtbStartSeconds));
  } else {
    form.Send(QStringLiteral("stopVideo()"));
  }
  Shell().SetPlayButtonImage(0);
  // With 0 here ButtonPlayClick() sends playVideo() and restarts the timer instead of toggling the
  // pause.
  YtbPlayerState = 0;
  form.TimerEvent->stop();
}

}  // namespace zv
