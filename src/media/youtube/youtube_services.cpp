// The player core's YouTube calls, served by the YouTube player and its window.
#include "media/media_host.h"
#include "media/media_layer.h"
#include "platform/webview/web_browser.h"
#include "media/youtube/youtube_link.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"

namespace zv {

// The constructor of TFormYoutube sets this pointer and its destructor clears it.
bool TMediaLayer::YoutubeWindowExists() { return FormYoutube != nullptr; }
void TMediaLayer::YoutubePlay(const QString& code) { Youtube_PLAY(code); }
// The zv:: prefix is needed where the free function has the member's name: without it the call
// would find the member itself and recurse without end.
void TMediaLayer::YoutubeSeekBy(int seconds) { zv::YoutubeSeekBy(seconds); }
void TMediaLayer::YoutubeSeekTo(int seconds) { zv::YoutubeSeekTo(seconds); }
void TMediaLayer::YoutubeSeekPercent(float percent) {
  // Without a window there is no page to steer, and the call does nothing.
  if (FormYoutube) FormYoutube->Seek_YTBPERC(percent);
}
void TMediaLayer::YoutubeStop() { zv::YoutubeStop(); }
void TMediaLayer::YoutubeVolumeSet(int percent) {
  if (FormYoutube) FormYoutube->VolumeSet(percent);
}
QString TMediaLayer::ReadYtbLink(const QString& path) { return zv::ReadYtbLink(path); }
void TMediaLayer::YoutubeCaptureScreenshot() {
  // The picture comes from the main window's browser; without one nothing is captured.
  if (WebBrowser* browser = Host().MainWebBrowser()) Host().TMSFNCWebBrowserMainCaptureScreenShot(browser->CaptureScreenShot());
}

}  // namespace zv
