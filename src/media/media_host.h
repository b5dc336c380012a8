// What the media windows (YouTube, PDF, file browser) ask of the main window beyond ShellServices, as a
// seam with do-nothing defaults; the shell installs the real one, tests install fakes.
#pragma once

#include <QImage>
#include <QString>

namespace zv {

class WebBrowser;

class MediaHost {
public:
  virtual ~MediaHost() = default;

  // The file browser's needs. The options window closed, or hidden and shown again so that it reloads
  // its controls from the options (a picture or a settings folder was chosen).
  virtual void CloseOptionsWindow() {}
  virtual void ReloadOptionsWindow() {}
  // The song-events editor takes the file picked for it (PickedFilePath).
  virtual void EventsReturnPicked() {}
  // The next-song box: the next mode cycled (-1) or set (1 fade-out, 2 ...), and the booked song cleared.
  virtual void CycleMixTypes(int /*mode*/) {}
  virtual void RectangleNextClick() {}
  // The main window made visible again.
  virtual void ShowMainWindow() {}
  // The YouTube window's needs: the browser that plays, the time and seek bar, the song lists, the start
  // button, the search text, and closing the program without the question.
  virtual WebBrowser* MainWebBrowser() { return nullptr; }
  virtual void SetLabelTime(const QString& /*text*/) {}
  virtual void SetProgressSeekBottom(double /*percent*/) {}
  virtual void SlistSpButtonClick(int /*slot*/) {}
  virtual void ButtonSongListClick() {}
  virtual void ShowButtonReturnVideo() {}
  virtual void ButtonStartPlayClick() {}
  virtual QString EditSearchText() const { return {}; }
  virtual void CloseWithoutQuestion() {}
  // The main browser's picture of itself, for the karaoke monitor.
  virtual void TMSFNCWebBrowserMainCaptureScreenShot(const QImage& /*picture*/) {}
};

MediaHost& Host();
// Not owned; null restores the default. Returns the previous host.
MediaHost* InstallMediaHost(MediaHost* host);

}  // namespace zv
