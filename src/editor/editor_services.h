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

  // The main window's play/pause; Restart true starts a playing or paused song again from its start point.
  virtual void PlayPause(bool /*restart*/) {}
  // The main window's stop button: stop and interface reset.
  virtual void ButtonStopClick() {}
  // What the karaoke editor's transport mirrors: the image index of the main window's ButtonPlay, the
  // texts of LabelTime and LabelMet and the value of ProgressSeekBottom.
  virtual int PlayImageIndex() { return 0; }
  virtual QString TimeText() { return QStringLiteral("00:00"); }
  virtual QString MetText() { return QStringLiteral("0:0"); }
  virtual int SeekBarValue() { return 0; }
};

EditorServices& Editor();
// Not owned; null restores the default. Returns the previous services.
EditorServices* InstallEditorServices(EditorServices* services);

}  // namespace zv
