// The shipped pitch script in the real web engine, offscreen, on a local page: setPitch in the top frame
// reaches a subframe, and the shifter turns a 440 Hz tone into about 523 Hz (3 semitones up) of the same
// length, rendered offline in the page.
#include "media/youtube/youtube_player.h"
#include "platform/webview/web_view.h"

#include "test_support.h"

#include <QFile>
#include "web_eval.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

TEST(YoutubePitchScript, ReachesSubframesAndShiftsATone) {
  ZV_SKIP_WEB_ENGINE_UNDER_SANITIZERS();
  TempDir dir;
  const QString pagePath = QString::fromStdString(dir.file("page.html"));
  {
    QFile f(pagePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body>player<iframe id='f' srcdoc='<p>inner</p>'></iframe></body></html>");
  }
  QWidget parent;
  parent.resize(200, 150);
  TWebView view(&parent);
  const QString script = YtbPitchScript();
  ASSERT_TRUE(script.contains(QStringLiteral("setPitch")));
  view.AddScriptToAllFrames(QStringLiteral("zonvale-pitch"), script);
  parent.show();
  QSignalSpy loaded(&view, &TWebView::LoadFinished);
  view.Navigate(QUrl::fromLocalFile(pagePath).toString());
  ASSERT_TRUE(loaded.wait(20000) || loaded.count() > 0);
  const QString inner = QStringLiteral("document.getElementById('f').contentWindow");
  ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(view, inner + ".document.readyState") == "complete"; }, 5000));
  EXPECT_EQ(evaluate(view, inner + ".zvPitch === undefined"), QStringLiteral("true"));  // nothing until asked
  view.ExecuteJavaScript(QStringLiteral("setPitch(3)"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(view, inner + ".zvPitch") == "3"; }, 5000));

  // One second of 440 Hz through the shifter; the frequency from the zero crossings of its second half.
  view.ExecuteJavaScript(QStringLiteral(R"((async () => {
      try {
        const ctx = new OfflineAudioContext(1, 44100, 44100);
        const osc = ctx.createOscillator();
        osc.frequency.value = 440;
        const node = await zvMakePitchShifter(ctx, 3);
        osc.connect(node).connect(ctx.destination);
        osc.start();
        const buf = await ctx.startRendering();
        const d = buf.getChannelData(0);
        let crossings = 0;
        for (let i = 22051; i < d.length; ++i) if (d[i - 1] < 0 && d[i] >= 0) ++crossings;
        window.zvResult = buf.length + ':' + (crossings * 2);
      } catch (e) { window.zvResult = 'error ' + e; }
    })())"));
  QString result;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    result = evaluate(view, QStringLiteral("window.zvResult || ''"));
    return !result.isEmpty();
  }, 10000));
  const QStringList parts = result.split(u':');
  ASSERT_EQ(parts.size(), 2) << result.toStdString();
  EXPECT_EQ(parts[0], QStringLiteral("44100"));
  EXPECT_NEAR(parts[1].toDouble(), 523.25, 12.0) << result.toStdString();
}

}  // namespace
}  // namespace zv::test
