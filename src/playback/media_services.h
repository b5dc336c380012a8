// What the player core asks of the media windows: the video engine and the YouTube player.
// The media layer installs the real services; until then videos and YouTube songs do nothing.
#pragma once

#include <QString>

#include <cstdint>

namespace zv {

class MediaServices {
public:
  virtual ~MediaServices() = default;

  // Video engine.
  virtual void VideoLoad() {}
  virtual void VideoPlay() {}
  virtual void VideoPause() {}
  virtual void VideoStop() {}
  virtual void VideoSeek(std::int64_t /*position in 100 ns*/) {}
  virtual void VideoSafeStop() {}
  // The video outputs of the main window and of the monitor for the video mode in force, and the video
  // timer (the monitor's show calls it).
  virtual void VideoInit() {}

  // YouTube player.
  virtual bool YoutubeWindowExists() { return false; }
  virtual void YoutubePlay(const QString& /*code*/) {}
  virtual void YoutubeSeekBy(int /*seconds*/) {}
  virtual void YoutubeSeekTo(int /*seconds*/) {}
  virtual void YoutubeSeekPercent(float /*percent*/) {}
  virtual void YoutubeStop() {}
  virtual void YoutubeVolumeSet(int /*percent*/) {}
  virtual QString ReadYtbLink(const QString& /*path*/) { return {}; }
  // A screenshot of the browser that plays the YouTube song; the main window's capture handler receives it.
  virtual void YoutubeCaptureScreenshot() {}
};

MediaServices& Media();
MediaServices* InstallMediaServices(MediaServices* services);

inline bool VideoEndArmed = false;
inline QString YtbCatalogSongTitle;
// The YouTube player's last state: -1 not started, 0 ended, 1 playing, 2 paused.
inline int YtbPlayerState = -1;

}  // namespace zv
