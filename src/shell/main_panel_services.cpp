#include "shell/main_panel_services.h"

#include "media/video/video_control.h"
#include "playback/forms.h"
#include "playback/media_services.h"
#include "shell/main_window.h"
#include "library/songlist_editor_window.h"
#include "shell/main_database_button.h"

namespace zv {

int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

void TMainPanelServices::OpenSonglistEditor(int slot) {
  auto* editor = TFormSonglistEditor::CreateEx(&w_, ControlsScaleFactor(), slot, true, false);
  editor->move(w_.x() + (w_.width() - editor->width()) / 2, w_.y() + (w_.height() - editor->height()) / 2);
  editor->setWindowModality(Qt::WindowModal);
  editor->show();
}

}  // namespace zv
