// The media windows as the player core sees them: its MediaServices seam served by the video control
// and the AAC extraction, and by the YouTube player.
#pragma once

#include "playback/services/media_services.h"

namespace zv {

class TMediaLayer : public MediaServices {
public:
  void VideoLoad() override;
  void VideoPlay() override;
  void VideoPause() override;
  void VideoStop() override;
  void VideoSeek(std::int64_t position100ns) override;
  void VideoSafeStop() override;
  void VideoInit() override;
  void VideoDone() override;
  bool ExtractAacToStream(const QString& file, std::vector<std::uint8_t>& dest, int& skipSamples) override;
  // The YouTube player (youtube/youtube_services.cpp).
  bool YoutubeWindowExists() override;
  void YoutubePlay(const QString& code) override;
  void YoutubeSeekBy(int seconds) override;
  void YoutubeSeekTo(int seconds) override;
  void YoutubeSeekPercent(float percent) override;
  void YoutubeStop() override;
  void YoutubeVolumeSet(int percent) override;
  QString ReadYtbLink(const QString& path) override;
  void YoutubeCaptureScreenshot() override;
};

// Installs one media layer for the life of the program (the main window calls it once) and returns it.
TMediaLayer& InstallMediaLayer();

}  // namespace zv
