// The embedded browser over QtWebEngine, as a widget that holds the engine's view once the first
// navigation starts it (start-up and windows that never browse do not pay for the engine).
#pragma once

#include "platform/webview/web_browser.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QWebEngineView;

namespace zv {

// Call before the application object exists: the engine shares OpenGL contexts with the widgets, and,
// run as root, its sandbox (which refuses root) is switched off for this process.
void PrepareWebEngine();

class TWebView : public QWidget, public WebBrowser {
  Q_OBJECT

public:
  // `noCache`: pages are not kept on disk (a private profile without cache).
  explicit TWebView(QWidget* parent = nullptr, bool noCache = false);
  ~TWebView() override;

  void Navigate(const QString& url) override;
  QString Url() const override;
  void ExecuteJavaScript(const QString& script) override;
  void ExecuteJavaScript(const QString& script, std::function<void(const QString& result)> result) override;
  void AddScriptToAllFrames(const QString& name, const QString& source) override;
  void SetBrowserVisible(bool visible) override;
  bool BrowserVisible() const override;
  void FillParent() override;
  QImage CaptureScreenShot() override;

  bool EngineStarted() const { return view_ != nullptr; }

signals:
  void LoadFinished(bool ok);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void startEngine();

  bool noCache_;
  QWebEngineView* view_ = nullptr;
  QList<QPair<QString, QString>> scripts_;  // added before the engine started
  QString url_;
};

}  // namespace zv
