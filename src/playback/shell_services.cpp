/*
 * Holds the ShellServices slot that Shell() and InstallShellServices share, and a fallback for the
 * file browser.
 */
#include "shell_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<ShellServices> slot;
}  // namespace

void ShellServices::ShowFileBrowserModal(BrowserModeType mode, QWidget* /*over*/, std::function<void()> closed) {
  BrowserMode = mode;
  // Cleared ahead of the callback, which then sees no choice.
  PickedFilePath.clear();
  SelectedFolderPath.clear();
  if (closed) closed();
}

ShellServices& Shell() { return slot.get(); }

ShellServices* InstallShellServices(ShellServices* services) { return slot.install(services); }

}  // namespace zv
