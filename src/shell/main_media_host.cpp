#include "shell/main_media_host.h"

#include "shell/main_window.h"

namespace zv {

void TMainMediaHost::ShowMainWindow() { w_.show(); }

}  // namespace zv
