/*
 * Passes the player core's video and AAC calls on to the functions in zv::media and installs the
 * layer.
 */
#include "media_layer.h"

#include "video/aac_extract.h"
#include "video/video_control.h"

namespace zv {

void TMediaLayer::VideoLoad() { media::Video_Load(); }
void TMediaLayer::VideoPlay() { media::Video_Play(); }
void TMediaLayer::VideoPause() { media::VideoPause(); }
void TMediaLayer::VideoStop() { media::VideoStop(); }
void TMediaLayer::VideoSeek(std::int64_t position100ns) { media::VideoSeek(position100ns); }
void TMediaLayer::VideoSafeStop() { media::VideoSafeStop(); }
void TMediaLayer::VideoInit() { media::VideoInit(); }
void TMediaLayer::VideoDone() { media::VideoDone(); }
bool TMediaLayer::ExtractAacToStream(const QString& file, std::vector<std::uint8_t>& dest, int& skipSamples) {
  // On false, dest and skipSamples both keep the caller's values.
  return media::ExtractAacToStream(file, dest, &skipSamples);
}

TMediaLayer& InstallMediaLayer() {
  // Built on the first call; later calls install the same object again.
  static TMediaLayer layer;
  InstallMediaServices(&layer);
  return layer;
}

}  // namespace zv
