// The shell's EditorServices: the main window shown again when an editor window gives it back, and the
// file browser opened on a created package or closed.
#pragma once

#include "editor/editor_services.h"

namespace zv {

class TwMainW;

class TMainEditorServices : public EditorServices {
public:
  explicit TMainEditorServices(TwMainW& window) : w_(window) {}
  void ShowMainWindow() override;
  void BrowseToFile(const QString& folder, const QString& file) override;
  void CloseFileBrowser() override;

private:
  TwMainW& w_;
};

}  // namespace zv
