// The shell's EditorServices: the main window shown again when an editor window gives it back, and the
// file browser opened on a created package or closed, and the main window's transport and its texts for
// the karaoke editor.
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
