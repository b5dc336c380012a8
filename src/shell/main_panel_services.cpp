#include "shell/main_panel_services.h"

#include "media/video/video_control.h"
#include "playback/forms.h"
#include "playback/media_services.h"
#include "shell/file_browser_openers.h"
#include "shell/main_window.h"

namespace zv {

int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

void TMainPanelServices::BrowseSlotFolder() { ShowFileBrowser(BMT_Folder); }

}  // namespace zv
