// What the program needs of an embedded web browser, small enough for a fake in tests: navigate, run a
// script (with its result as text on the GUI thread), add a script to every frame of every page, show,
// hide, fill the parent, and a picture of itself.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace zv {

class WebBrowser {
public:
  virtual ~WebBrowser() = default;
  virtual void Navigate(const QString& url) = 0;
  virtual QString Url() const = 0;
  virtual void ExecuteJavaScript(const QString& script) = 0;
  // `result` gets the script's value as text (empty for none), later, on the GUI thread.
  virtual void ExecuteJavaScript(const QString& script, std::function<void(const QString& result)> result) = 0;
  // Runs in the main world of every frame (subframes too) of every page loaded from now on.
  virtual void AddScriptToAllFrames(const QString& name, const QString& source) = 0;
  virtual void SetBrowserVisible(bool visible) = 0;
  virtual bool BrowserVisible() const = 0;
  virtual void FillParent() = 0;
  virtual QImage CaptureScreenShot() = 0;
};

}  // namespace zv
