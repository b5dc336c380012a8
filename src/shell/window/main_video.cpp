#include "shell/window/main_video.h"

#include "lyrics/karaoke_monitor.h"
#include "media/media_layer.h"
#include "media/video/video_control.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "shell/tick/main_tick.h"
#include "shell/window/main_window.h"

#include <cmath>

namespace zv {

void ConnectVideo(TwMainW& window) {
  InstallMediaLayer();
  // The karaoke monitor is made on first use: its place is asked for each time.
  media::SetVideoHosts(window.RectangleVideo,
                       []() -> QWidget* { return FormKaraokeMonitor ? FormKaraokeMonitor->RectangleVideo : nullptr; });
  media::SetVideoSoundPositionMs(
      [] { return std::uint32_t(std::trunc(CurrentPositionSec() * 1000)); });
}

}  // namespace zv
