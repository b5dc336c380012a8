// Runs a script in a real browser and waits (the event loop running) for its result as text.
#pragma once

#include "platform/webview/web_view.h"

#include <QTest>
#include <gtest/gtest.h>

// The web engine (Chromium) is not built for the sanitizers, which report its own sized deletes and
// threads: the tests that start it are skipped in those builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZV_SKIP_WEB_ENGINE_UNDER_SANITIZERS() GTEST_SKIP() << "the web engine does not run under the sanitizers"
#else
#define ZV_SKIP_WEB_ENGINE_UNDER_SANITIZERS() (void)0
#endif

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
