// The shell's MediaHost: what the media windows ask of the main window, answered from its controls.
#pragma once

#include "media/media_host.h"

namespace zv {

class TwMainW;

// Keeps no state of its own: answers come from the window's controls and from globals at the time
// of the call.
class TMainMediaHost : public MediaHost {
public:
  explicit TMainMediaHost(TwMainW& window) : w_(window) {}
  void CloseOptionsWindow() override;
  void ReloadOptionsWindow() override;
  void EventsReturnPicked() override;
  void CycleMixTypes(int mode) override;
  void RectangleNextClick() override;
  void ShowMainWindow() override;
  WebBrowser* MainWebBrowser() override;
  void SetLabelTime(const QString& text) override;
  // The percentage is independent of the bar's own maximum.
  void SetProgressSeekBottom(double percent) override;
  void SlistSpButtonClick(int slot) override;
  void ButtonSongListClick() override;
  void ShowButtonReturnVideo() override;
  void ButtonStartPlayClick() override;
  QString EditSearchText() const override;
  // Turns the global ConfirmExit off and does not set it back.
  void CloseWithoutQuestion() override;
  void TMSFNCWebBrowserMainCaptureScreenShot(const QImage& picture) override;

private:
  // Not owned; the window has to outlive this object.
  TwMainW& w_;
};

}  // namespace zv
