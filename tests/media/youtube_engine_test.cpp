// The YouTube player in the real web engine, offscreen, against the fake HTTPS service: a fake player
// page (commands and answers on a fake clock, a second of the video every 100 ms, 3 s in all, so a loaded
// machine still sees it play) loaded from the service, trusted through a temporary NSS database as the
// engine checks certificates there. The page's "-1" brings key, volume and play; its clock reaches the
// player; its end hands over to the next song.
#include "library/web/web_service_settings.h"
#include "media/media_host.h"
#include "media/media_layer.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "platform/webview/web_view.h"
#include "playback/state/player_state.h"

#include "fake_https_server.h"
#include "test_support.h"
#include "web_eval.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

const char* kPage = R"(<html><body>fake player<script>
  let state = -1, t = 0, dur = 30, playing = false;
  setInterval(() => { if (playing && ++t >= dur) { playing = false; state = 0; } }, 100);
  function getStatus() { return 'ytb_stat|' + state; }
  function getCurrentTime() { return 'ytb_ctme|' + t; }
  function getDuration() { return 'ytb_cdur|' + dur; }
  function playVideo() { playing = true; state = 1; }
  function pauseVideo() { playing = false; state = 2; }
  function pauseresumeVideo() { if (playing) pauseVideo(); else playVideo(); }
  function stopVideo() { playing = false; state = 0; return 'ytb_stat|0'; }
  function seekVideo(n) { t = n; }
  function setPlayerVolume(n) { window.volume = n; }
</script></body></html>)";

class Host : public MediaHost {
public:
  explicit Host(WebBrowser* b) : browser(b) {}
  WebBrowser* MainWebBrowser() override { return browser; }
  WebBrowser* browser;
};

TEST(YoutubeEngine, AFakePlayerPageFromTheServicePlaysToItsEnd) {
  ZV_SKIP_WEB_ENGINE_UNDER_SANITIZERS();
  if (!haveTool("certutil")) GTEST_SKIP() << "certutil (libnss3-tools) is missing";
  ASSERT_TRUE(Certificates().ok);
  TrustTestCa();
  // The engine's trust: a temporary HOME whose NSS database trusts the test CA (the product adds none).
  TempDir home;
  const std::string nss = home.file(".pki/nssdb");
  QDir().mkpath(QString::fromStdString(nss));
  ASSERT_TRUE(runTool("certutil -N -d sql:" + nss + " --empty-password"));
  ASSERT_TRUE(runTool("certutil -A -d sql:" + nss + " -n zonvale-test -t C,, -i '" + Certificates().caCert.toStdString() + "'"));
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(home.path().string()));

  FakeHttpsServer server;
  server.setHandler([](const FakeRequest& r) {
    FakeReply reply;
    if (r.path() == QStringLiteral("/zvversfr.php")) {
      reply.body = QByteArray(38, 'v') + "01210";
    } else if (r.path() == QStringLiteral("/youtube_android_view.php")) {
      reply.body = kPage;
      reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    } else {
      reply.status = 404;
    }
    return reply;
  });
  TWebServiceSettings settings;
  settings.BaseUrl = server.baseUrl();
  ASSERT_TRUE(SetWebService(settings));
  MediaServices* oldMedia = InstallMediaServices(nullptr);
  InstallMediaLayer();

  QWidget panel;
  panel.resize(320, 240);
  TWebView browser(&panel);
  Host host(&browser);
  MediaHost* oldHost = InstallMediaHost(&host);
  panel.show();
  auto form = std::make_unique<TFormYoutube>();
  YtbTermsAccepted = true;
  CurrentSong = {};
  CurrentSong.tipo = mftYTB;
  NextSong = {};
  NextSong.tipo = mftAudio;
  NextSong.filename = QStringLiteral("next.wav");
  NextSongIsStop = false;
  PlayNextRequested = false;

  Youtube_PLAY(QStringLiteral("vid9?start=2"));
  EXPECT_TRUE(QTest::qWaitFor([] { return YtbVersionOk; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return YtbPlayerState == 1; }, 20000)) << browser.Url().toStdString();
  EXPECT_TRUE(browser.Url().endsWith(QStringLiteral("/youtube_android_view.php?id=vid9&start=2")));
  EXPECT_TRUE(QTest::qWaitFor([] { return YtbCurrentTime >= 2; }, 5000));
  EXPECT_EQ(YtbDuration, 30);
  EXPECT_FALSE(evaluate(browser, QStringLiteral("String(window.volume)")).isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([] { return bool(PlayNextRequested); }, 10000));
  EXPECT_EQ(CurrentSong.filename, QStringLiteral("next.wav"));

  form.reset();
  InstallMediaHost(oldHost);
  InstallMediaServices(oldMedia);
  ASSERT_TRUE(SetWebService({}));
  qputenv("HOME", oldHome);
  YtbVersionOk = YtbTermsAccepted = YtbScriptInjected = false;
  YtbPlayerState = -1;
  YtbCurrentTime = YtbDuration = 0;
  CurrentSong = {};
  NextSong = {};
  NextSongIsStop = true;
  PlayNextRequested = false;
}

}  // namespace
}  // namespace zv::test
