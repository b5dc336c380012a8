// A browser for the YouTube tests: it records what it is told and holds each command's answer callback
// until the test answers it (as the page would, later).
#pragma once

#include "platform/webview/web_browser.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

namespace zv::test {

class FakeWebBrowser : public WebBrowser {
public:
  void Navigate(const QString& url) override {
    url_ = url;
    navigations << url;
  }
  QString Url() const override { return url_; }
  void ExecuteJavaScript(const QString& script) override { commands << script; }
  void ExecuteJavaScript(const QString& script, std::function<void(const QString&)> result) override {
    commands << script;
    pending.append({script, std::move(result)});
  }
  void AddScriptToAllFrames(const QString& name, const QString& source) override { scripts.append({name, source}); }
  void SetBrowserVisible(bool visible) override { visible_ = visible; }
  bool BrowserVisible() const override { return visible_; }
  void FillParent() override { ++fills; }
  QImage CaptureScreenShot() override { return {}; }

  // Answers the oldest command still waiting; false when none waits.
  bool answer(const QString& text) {
    if (pending.isEmpty()) return false;
    auto [script, done] = pending.takeFirst();
    if (done) done(text);
    return true;
  }
  QStringList takeCommands() {
    QStringList c = commands;
    commands.clear();
    return c;
  }

  QStringList commands;
  QStringList navigations;
  QList<QPair<QString, QString>> scripts;
  QList<QPair<QString, std::function<void(const QString&)>>> pending;
  int fills = 0;

private:
  QString url_;
  bool visible_ = false;
};

}  // namespace zv::test
