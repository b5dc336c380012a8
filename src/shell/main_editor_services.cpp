#include "shell/main_editor_services.h"

#include "media/browser/browser_window.h"
#include "shell/file_browser_openers.h"
#include "shell/main_window.h"

namespace zv {

void TMainEditorServices::ShowMainWindow() { w_.show(); }

void TMainEditorServices::BrowseToFile(const QString& folder, const QString& file) {
  if (!FormBrowserIos) return;
  FormBrowserIos->SetPath(folder);
  ShowFileBrowser(BMT_Play);
  FormBrowserIos->SelFilename(file);
}

void TMainEditorServices::CloseFileBrowser() {
  if (FormBrowserIos && FileBrowserOpen) FormBrowserIos->close();
}

}  // namespace zv
