#include "shell/main_media_host.h"

#include "shell/main_window.h"

namespace zv {}  // namespace zv
