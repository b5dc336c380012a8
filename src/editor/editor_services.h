// What the editor's windows ask of the layers above (the file browser and the main window), as a seam
// with a do-nothing default; the shell installs the real one, tests install fakes.
#pragma once

#include <QString>

namespace zv {

class EditorServices {
public:
  virtual ~EditorServices() = default;

  // The file browser not modal in BMT_Play on `folder` (SetPath), with `file` selected (SelFilename), so a
  // created package can be imported from there.
  virtual void BrowseToFile(const QString& /*folder*/, const QString& /*file*/) {}
  // Closes the file browser when FileBrowserOpen.
  virtual void CloseFileBrowser() {}
  // Shows the main window again.
  virtual void ShowMainWindow() {}
};

EditorServices& Editor();
// Not owned; null restores the default. Returns the previous services.
EditorServices* InstallEditorServices(EditorServices* services);

}  // namespace zv
