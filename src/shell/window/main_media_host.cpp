/*
 * Carries out what the media windows ask of the shell by passing calls to the main window, its
 * controls, or panel functions that take the window. The options and events windows are reached
 * through global pointers that may be null, and those requests then do nothing.
 */
#include "shell/window/main_media_host.h"

#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "platform/webview/web_view.h"
#include "playback/state/shell_state.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/window/main_window.h"
#include "shell/windows/events_form.h"
#include "shell/windows/options_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace zv {

void TMainMediaHost::CloseOptionsWindow() {
  if (Form2) Form2->close();
}

void TMainMediaHost::ReloadOptionsWindow() {
  if (Form2) Form2->ReloadFromOptions();
}

void TMainMediaHost::EventsReturnPicked() {
  if (FormEvents) FormEvents->ReturnPicked();
}

void TMainMediaHost::CycleMixTypes(int mode) { w_.CycleMixTypes(mode); }

void TMainMediaHost::RectangleNextClick() { w_.RectangleNextClick(); }

void TMainMediaHost::ShowMainWindow() { w_.show(); }


// The cast gives null when the control is not a TWebView, so a caller has to allow for that.
WebBrowser* TMainMediaHost::MainWebBrowser() { return dynamic_cast<TWebView*>(w_.TMSFNCWebBrowserMain); }

void TMainMediaHost::SetLabelTime(const QString& text) { w_.LabelTime->setText(text); }

void TMainMediaHost::SetProgressSeekBottom(double percent) {
  // Scaled to the bar's own maximum and rounded to the nearest step: 12.5 gives 13 on a bar of 100
  // and 125 on a bar of 1000. QProgressBar ignores a value outside its range.
  w_.ProgressSeekBottom->setValue(static_cast<int>(std::lround(percent * w_.ProgressSeekBottom->maximum() / 100.0)));
}

void TMainMediaHost::SlistSpButtonClick(int slot) { zv::SlistSpButtonClick(w_, slot); }

void TMainMediaHost::ButtonSongListClick() { zv::ButtonSongListClick(w_); }

void TMainMediaHost::ShowButtonReturnVideo() { w_.ButtonReturnVideo->show(); }

void TMainMediaHost::ButtonStartPlayClick() { zv::ButtonStartPlayClick(w_); }

QString TMainMediaHost::EditSearchText() const { return w_.EditSearch->text(); }

void TMainMediaHost::CloseWithoutQuestion() {
  // close() delivers the close event before it returns, so the flag has to be cleared first.
  ConfirmExit = false;
  w_.close();
}

void TMainMediaHost::TMSFNCWebBrowserMainCaptureScreenShot(const QImage& picture) {
  // A null picture leaves the last one on the monitor.
  if (!KaraokeMonitorOn || !FormKaraokeMonitor || picture.isNull()) return;
  QLabel* image = FormKaraokeMonitor->ImageYtb;
  // Fitted inside the label with its proportions kept: 1920 x 1080 in a 400 x 400 label becomes
  // 400 x 225.
  image->setPixmap(QPixmap::fromImage(picture).scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace zv
