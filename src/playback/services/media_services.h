// What the player core asks of the media windows: the video engine and the YouTube player.
// The media layer installs the real services; until then videos and YouTube songs do nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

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
  // Outputs and timer of the current video mode (the start-up, the karaoke monitor's show, a mode switch).
  virtual void VideoInit() {}
  virtual void VideoDone() {}
  // The video's AAC sound as ADTS frames into `dest`, and in `skipSamples` the decoded samples at its start
  // that the file says are not sound (the encoder's priming); False (both untouched) when there is none.
  virtual bool ExtractAacToStream(const QString& /*file*/, std::vector<std::uint8_t>& /*dest*/, int& /*skipSamples*/) {
    return false;
  }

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
// The current video's state: 1 playing, 2 not playing (legacy mode: the platform player's 0, 1, 2).
inline std::uint8_t VideoMediaState = 0;
// The video engine shows the current video's picture: its end then comes from the picture, not the sound.
inline bool VideoPicturePlays = false;

// Sets VIDEO_LEGACY_MODE; the video outputs are rebuilt only when the value changes.
void SetVideoLegacyMode(bool value);
inline QString YtbCatalogSongTitle;
// The YouTube player's last state: -1 not started, 0 ended, 1 playing, 2 paused.
inline int YtbPlayerState = -1;

}  // namespace zv
