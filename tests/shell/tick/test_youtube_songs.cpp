// A ".YTB" song through the real program, with the fake HTTPS service as the maker's and a fake page in
// the main window's browser: the version check, the terms, the page's address, key and volume at "-1",
// the main window's time following the page, the page's end starting the next song, a stop leaving the
// page paused at the start second.
#include "../shell_fixture.h"

#include "../../media/fake_web_browser.h"
#include "library/web/web_service_settings.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "platform/webview/web_view.h"
#include "playback/services/media_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/text/text_helpers.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/mixer/start_point_editor.h"
#include "shell/tick/main_tick.h"
#include "shell/window/karaoke_monitor_button.h"

#include "fake_https_server.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

namespace zv::test {
namespace {

class YoutubeSongsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(Certificates().ok);
    TrustTestCa();
    server.setHandler([](const FakeRequest& r) {
      FakeReply reply;
      if (r.path() == QStringLiteral("/zvversfr.php")) reply.body = QByteArray(38, 'v') + "01210 ok";
      else reply.status = 404;
      return reply;
    });
    startWithManualEngine();
    TWebServiceSettings settings;  // after the start-up, which reads the program's own
    settings.BaseUrl = server.baseUrl();
    ASSERT_TRUE(SetWebService(settings));
    ASSERT_NE(FormYoutube, nullptr);
    // The program's own browser is there; the page is the test's.
    EXPECT_NE(dynamic_cast<TWebView*>(FormYoutube->TMSFNCWebBrowser), nullptr);
    FormYoutube->TMSFNCWebBrowser = &page;
    FormYoutube->CatalogueBrowser = &idle;
  }
  void TearDown() override {
    YtbVersionOk = YtbTermsAccepted = YtbPlayAfterTerms = YtbScriptInjected = false;
    YtbPlayerState = -1;
    YtbCurrentTime = YtbDuration = 0;
    PlayNextRequested = false;  // a request no tick took would start a song in the next test
    ShellTest::TearDown();
    ASSERT_TRUE(SetWebService({}));
  }
  // The page answers every waiting command: the state, its clock, its length.
  void pageAnswers(const QString& state, int seconds) {
    while (!page.pending.isEmpty()) {
      const QString command = page.pending.first().first;
      if (command == QStringLiteral("getCurrentTime()")) page.answer(QStringLiteral("ytb_ctme|%1").arg(seconds));
      else if (command == QStringLiteral("getDuration()")) page.answer(QStringLiteral("ytb_cdur|215"));
      else page.answer(QStringLiteral("ytb_stat|") + state);
    }
  }

  FakeHttpsServer server;
  FakeWebBrowser page;
  FakeWebBrowser idle;
  TempDir dir;
};

TEST_F(YoutubeSongsTest, AYtbSongPlaysFollowsThePageAndEndsIntoTheNextSong) {
  const QString song = writeFileBytes(QString::fromStdString(dir.file("Song.YTB")),
                                      (SubstituteYtbText("vid42?start=30") + "\nSong.YTB\n\n\n-\n").toUtf8());
  const std::string next = dir.file("next.wav");
  writeWav16(next, sine16(330, 0.5, 44100, 44100, 2), 44100, 2);
  START_SONG(0, song, false, false, false);
  ASSERT_EQ(CurrentSong.tipo, mftYTB);
  ASSERT_TRUE(QTest::qWaitFor([] { return YtbVersionOk; }, 5000));
  ASSERT_TRUE(FormYoutube->isVisible());  // the terms
  FormYoutube->ButtonAgree->click();
  ASSERT_EQ(page.navigations.size(), 1);
  EXPECT_EQ(page.navigations[0], server.baseUrl() + "/youtube_android_view.php?id=vid42&start=30");
  EXPECT_TRUE(page.BrowserVisible());
  NextSong = {};
  NextSong.filename = QString::fromStdString(next);
  NextSong.tipo = mftAudio;
  NextSongIsStop = false;
  KeyShift = 3;

  FormYoutube->TimerEventTimer();
  page.takeCommands();
  pageAnswers(QStringLiteral("-1"), 0);
  const QStringList loaded = page.takeCommands();
  EXPECT_TRUE(loaded.contains(QStringLiteral("setPitch(3)")));
  EXPECT_TRUE(loaded.contains(QStringLiteral("playVideo()")));
  EXPECT_EQ(loaded.filter(QStringLiteral("setPlayerVolume(")).size(), 1);
  for (int tick = 0; tick < 15; ++tick) {
    FormYoutube->TimerEventTimer();
    pageAnswers(QStringLiteral("1"), tick < 5 ? 30 : 31);
    stepProgram([](int) {});
  }
  EXPECT_EQ(YtbPlayerState, 1);
  EXPECT_EQ(YtbDuration, 215);
  EXPECT_EQ(wMainW->LabelTime->text(), QStringLiteral("00:31"));

  // The page's end: the next tick stops it and the next song starts.
  FormYoutube->TimerEventTimer();
  pageAnswers(QStringLiteral("0"), 0);
  FormYoutube->TimerEventTimer();
  EXPECT_TRUE(page.takeCommands().contains(QStringLiteral("stopVideo()")));
  ASSERT_TRUE(PlayNextRequested);
  // The end names the next song at once; the tick after it starts that song.
  for (int i = 0; i < 5 && (PlayNextRequested || CurrentSong.tipo != mftAudio); ++i) stepProgram([](int) {});
  EXPECT_FALSE(PlayNextRequested) << "the tick took the request";
  EXPECT_EQ(CurrentSong.filename, QString::fromStdString(next));
  EXPECT_EQ(CurrentSong.tipo, mftAudio);
}

TEST_F(YoutubeSongsTest, AStopLeavesThePagePausedAtTheStartSecond) {
  YtbVersionOk = YtbTermsAccepted = true;
  const QString song = writeFileBytes(QString::fromStdString(dir.file("Song.YTB")),
                                      (SubstituteYtbText("vid7?start=12") + "\nSong.YTB\n\n\n-\n").toUtf8());
  START_SONG(0, song, false, false, false);
  ASSERT_EQ(page.navigations.size(), 1);
  page.takeCommands();
  stop();
  EXPECT_EQ(page.takeCommands(), (QStringList{"pauseVideo()", "seekVideo(12)"}));
  EXPECT_FALSE(FormYoutube->TimerEvent->isActive());
  EXPECT_FALSE(page.BrowserVisible());
}

TEST_F(YoutubeSongsTest, TheStartPointOfAYtbSongReachesUpToThePlayersLength) {
  YtbVersionOk = YtbTermsAccepted = true;
  MIXER_ANIMATION = false;
  const QString song = writeFileBytes(QString::fromStdString(dir.file("Song.YTB")),
                                      (SubstituteYtbText("vid9") + "\nSong.YTB\n\n\n-\n").toUtf8());
  START_SONG(0, song, false, false, false);
  ASSERT_EQ(CurrentSong.tipo, mftYTB);
  FormYoutube->TimerEventTimer();
  page.takeCommands();
  pageAnswers(QStringLiteral("-1"), 0);  // the page has loaded the video
  for (int tick = 0; tick < 15 && YtbDuration != 215; ++tick) {
    FormYoutube->TimerEventTimer();
    pageAnswers(QStringLiteral("1"), 40);
    stepProgram([](int) {});
  }
  ASSERT_EQ(YtbDuration, 215);

  QTest::mouseClick(wMainW->ButtonMixer, Qt::LeftButton);
  TStartPointEditor& sp = *wMainW->Mixer->StartPoint;
  ASSERT_TRUE(sp.ButtonPointFW->isVisible());
  QTest::mouseClick(sp.ButtonPointFW, Qt::LeftButton);
  EXPECT_EQ(StartPositionMs, 1000);
  // Typed past the song's end, the point stops a second before it.
  QLineEdit* edit = wMainW->EditStartPoint;
  QTest::mouseClick(edit, Qt::LeftButton);
  QCoreApplication::processEvents();  // the selection that follows the focus
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral("250000"));
  EXPECT_EQ(edit->text(), QStringLiteral("214000"));
}

TEST_F(YoutubeSongsTest, TheMonitorGetsTheBrowsersPicture) {
  TFormKaraokeMonitor& monitor = EnsureKaraokeMonitor(*wMainW);
  wMainW->TMSFNCWebBrowserMain->resize(64, 48);
  KaraokeMonitorOn = false;
  Media().YoutubeCaptureScreenshot();
  EXPECT_TRUE(monitor.ImageYtb->pixmap().isNull());
  KaraokeMonitorOn = true;
  Media().YoutubeCaptureScreenshot();
  EXPECT_FALSE(monitor.ImageYtb->pixmap().isNull());
  KaraokeMonitorOn = false;
}

}  // namespace
}  // namespace zv::test
