#include "shell/main_panel_services.h"

#include "playback/forms.h"
#include "shell/main_window.h"

namespace zv {

void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

}  // namespace zv
