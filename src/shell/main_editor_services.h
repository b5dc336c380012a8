// The shell's EditorServices: the main window shown again when an editor window gives it back. The file
// browser's calls stay empty until the browser window exists.
#pragma once

#include "editor/editor_services.h"

namespace zv {

class TwMainW;

class TMainEditorServices : public EditorServices {
public:
  explicit TMainEditorServices(TwMainW& window) : w_(window) {}
  void ShowMainWindow() override;

private:
  TwMainW& w_;
};

}  // namespace zv
