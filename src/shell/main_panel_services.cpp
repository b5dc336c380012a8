#include "shell/main_panel_services.h"

#include "media/video/video_control.h"
#include "playback/forms.h"
#include "playback/media_services.h"
#include "shell/function_keys.h"
#include "shell/karaoke_panel.h"
#include "shell/main_window.h"

namespace zv {

int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

bool TMainPanelServices::ButtonBookClick() { return w_.KaraokePanel->ButtonBookClick(); }

void TMainPanelServices::ShowF10ListKeys() {
  FnButtonsMode = fnF10Open;
  w_.FnKeys->FillFunctionKeyButtons(false);
}

}  // namespace zv
