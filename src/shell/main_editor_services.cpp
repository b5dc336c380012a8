#include "shell/main_editor_services.h"

#include "shell/main_window.h"

namespace zv {

void TMainEditorServices::ShowMainWindow() { w_.show(); }

}  // namespace zv
