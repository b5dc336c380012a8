/*
 * Keeps one process-wide ShellServices slot for Shell() and InstallShellServices, with a browser
 * fallback.
 */
#include "shell_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<ShellServices> shellSlot;
}  // namespace

void ShellServices::ShowFileBrowserModal(BrowserModeType mode, QWidget* /*over*/, std::function<void()> closed) {
  BrowserMode = mode;
  // Emptied before `closed` runs, so the callback finds no earlier pick.
  PickedFilePath.clear();
  SelectedFolderPath.clear();
  if (closed) closed();
}

ShellServices& Shell() { return shellSlot.get(); }

ShellServices* InstallShellServices(ShellServices* services) { return shellSlot.install(services); }

}  // namespace zv
