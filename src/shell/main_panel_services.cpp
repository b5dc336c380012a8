#include "shell/main_panel_services.h"

#include "editor/karaoke_editor_window.h"
#include "media/video/video_control.h"
#include "playback/forms.h"
#include "playback/media_services.h"
#include "shell/main_window.h"
#include "shell/mixer_detail.h"
#include "shell/mixer_panel.h"

namespace zv {

int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

void TMainPanelServices::ToggleChannelMute(int channel) { zv::ToggleChannelMute(channel); }

void TMainPanelServices::UpdateMixerStripCaption(int channel) { w_.Mixer->Detail->UpdateMixerStripCaption(channel); }

void TMainPanelServices::ButtonMixerClick() { w_.Mixer->ButtonMixerClick(); }

void TMainPanelServices::OpenKaraokeEditor() { zv::OpenKaraokeEditor(&w_); }

}  // namespace zv
