// Runs a script in a real browser and waits (the event loop running) for its result as text.
#pragma once

#include "platform/webview/web_view.h"

#include <QTest>

namespace zv::test {

// Empty when no answer came within ten seconds.
inline QString evaluate(TWebView& view, const QString& script) {
  QString answer;
  bool done = false;
  view.ExecuteJavaScript(script, [&](const QString& r) {
    answer = r;
    done = true;
  });
  (void)QTest::qWaitFor([&] { return done; }, 10000);
  return answer;
}

}  // namespace zv::test
