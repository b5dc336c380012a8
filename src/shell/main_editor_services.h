// The shell's EditorServices: the main window shown again when an editor window gives it back, and the
// main window's transport and its texts for the karaoke editor. The file browser's calls stay empty until
// the browser window exists.
#pragma once

#include "editor/editor_services.h"

namespace zv {

class TwMainW;

class TMainEditorServices : public EditorServices {
public:
  explicit TMainEditorServices(TwMainW& window) : w_(window) {}
  void ShowMainWindow() override;
  void PlayPause(bool restart) override;
  void ButtonStopClick() override;
  int PlayImageIndex() override;
  QString TimeText() override;
  QString MetText() override;
  int SeekBarValue() override;

private:
  TwMainW& w_;
};

}  // namespace zv
