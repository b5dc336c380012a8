/*
 * Wraps a web engine view that is created by the first Navigate(). Until then added scripts wait
 * in a list, scripts to execute are dropped, and Url() gives the stored text, still empty.
 * Starting the engine builds the view, gives it a private page if no cache is wanted, and moves
 * the waiting scripts onto that page before the first address is loaded.
 */
#include "platform/webview/web_view.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <unistd.h>

namespace zv {

void PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // A value already set in the environment is kept.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

TWebView::TWebView(QWidget* parent, bool noCache) : QWidget(parent), noCache_(noCache) {}

TWebView::~TWebView() = default;

void TWebView::startEngine() {
  if (view_) return;
  view_ = new QWebEngineView(this);
  if (noCache_) {
    // Off the record: nothing on disk. A child made after the view, so it goes after the view's page.
    auto* profile = new QWebEngineProfile(this);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    // Must come before the scripts are added below: they belong to the page, and a page set later
    // would not have them.
    view_->setPage(new QWebEnginePage(profile, view_));
  }
  // Resizes before the start had no view to reach, so the current size is applied here.
  view_->setGeometry(rect());
  view_->show();
  connect(view_, &QWebEngineView::loadFinished, this, &TWebView::LoadFinished);
  // view_ is set by now, so each call inserts into the page instead of appending to the list being
  // walked.
  for (const auto& [name, source] : scripts_) AddScriptToAllFrames(name, source);
  scripts_.clear();
}

void TWebView::Navigate(const QString& url) {
  startEngine();
  url_ = url;
  view_->setUrl(QUrl(url));
}

QString TWebView::Url() const { return view_ ? view_->url().toString() : url_; }

void TWebView::ExecuteJavaScript(const QString& script) {
  if (view_) view_->page()->runJavaScript(script);
}

void TWebView::ExecuteJavaScript(const QString& script, std::function<void(const QString&)> result) {
  // The callback is never called in this case, so a caller must not wait for it.
  if (!view_) return;  // no page: no answer
  view_->page()->runJavaScript(script, [result = std::move(result)](const QVariant& value) {
    if (result) result(value.isValid() ? value.toString() : QString());
  });
}

void TWebView::AddScriptToAllFrames(const QString& name, const QString& source) {
  if (!view_) {
    scripts_.append({name, source});
    return;
  }
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  // Document creation comes before the page's own scripts run, so they find what this one sets up.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  view_->page()->scripts().insert(script);
}

void TWebView::SetBrowserVisible(bool visible) { setVisible(visible); }

bool TWebView::BrowserVisible() const { return isVisible(); }

void TWebView::FillParent() {
  if (parentWidget()) setGeometry(parentWidget()->rect());
}

QImage TWebView::CaptureScreenShot() { return grab().toImage(); }

void TWebView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout manages the inner view; it follows this widget's size only through this call.
  if (view_) view_->setGeometry(rect());
}

}  // namespace zv
