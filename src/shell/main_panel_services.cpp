#include "shell/main_panel_services.h"

#include "media/video/video_control.h"
#include "playback/media_services.h"

namespace zv {

int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

}  // namespace zv
