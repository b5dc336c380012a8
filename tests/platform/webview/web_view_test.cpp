// The embedded browser over the real web engine, offscreen, on local pages only: the engine starts at the
// first navigation; a script's result comes back as text; a script added to all frames runs in a subframe
// too; the browser's picture of itself is not empty.
#include "platform/webview/web_view.h"

#include "web_eval.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zv {
namespace {

using test::evaluate;

TEST(WebView, RunsScriptsInEveryFrameOfALocalPage) {
  ZV_SKIP_WEB_ENGINE_UNDER_SANITIZERS();
  QWidget parent;
  parent.resize(320, 240);
  TWebView view(&parent);
  view.FillParent();
  EXPECT_EQ(view.geometry(), parent.rect());
  EXPECT_FALSE(view.EngineStarted());
  view.ExecuteJavaScript(QStringLiteral("1"), [](const QString&) { FAIL() << "no page, no answer"; });
  view.AddScriptToAllFrames(QStringLiteral("mark"), QStringLiteral("window.zvMark = 'marked';"));
  parent.show();
  QSignalSpy loaded(&view, &TWebView::LoadFinished);
  const QString page = QStringLiteral(
      "<html><body style='background:#ff0000'>top<iframe id='f' srcdoc='<p>inner</p>'></iframe></body></html>");
  view.Navigate(QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding(page)));
  EXPECT_TRUE(view.EngineStarted());
  ASSERT_TRUE(loaded.wait(20000) || loaded.count() > 0);
  EXPECT_EQ(evaluate(view, QStringLiteral("6 * 7")), QStringLiteral("42"));
  EXPECT_EQ(evaluate(view, QStringLiteral("'ytb_stat|' + (-1)")), QStringLiteral("ytb_stat|-1"));
  EXPECT_EQ(evaluate(view, QStringLiteral("window.zvMark")), QStringLiteral("marked"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(view, "document.getElementById('f').contentDocument.readyState") == "complete"; }, 5000));
  EXPECT_EQ(evaluate(view, QStringLiteral("document.getElementById('f').contentWindow.zvMark")), QStringLiteral("marked"));
  QTest::qWait(50);  // a frame painted after the load
  const QImage shot = view.CaptureScreenShot();
  EXPECT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), parent.size() * shot.devicePixelRatio());
}

}  // namespace
}  // namespace zv
