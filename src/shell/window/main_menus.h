// The main window's menus: the menu bar (file actions, the tool windows) and the karaoke panel's popup
// (text sizes of both screens, the songbook mode and sizes, the audio device in hosted mode, the
// monitor, STOP); and the list of sound outputs a package track can go to. GUI thread.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace zv {

class TwMainW;

class TMainMenus : public QObject {
public:
  // Builds both menus with their fixed items (main_menus_ui.cpp) and wires them.
  explicit TMainMenus(TwMainW& window);

  // The sub-items of the sizes, the audio devices and the songbook sizes (once, at window creation).
  void create_mainWindowMenu();
  // The device sub-items again from the device list (it may come back in another order after the audio
  // library is opened again, and a Tag must open the device its caption names).
  void RebuildAudioDeviceItems();
  void PopupMenuOnScreenPopup();

  // Handlers; a sub-item carries its value in its Tag (the action's data), -1 on the parents.
  void MenuItemKarSizeClick(QAction* item);
  void MenuItemKarSizeExtClick(QAction* item);
  void MenuSongbookClick();
  void MenuSongbookLyricSizeClick(QAction* item);
  void MenuSongbookChordSizeClick(QAction* item);
  void MenuItemAudioOutClick(QAction* item);
  void MenuItemStopClick();
  void MenuItemFileClick();
  void MenuItemToolsClick();
  void MenuItemFileOpenClick();
  void MenuItemFileCloseClick();
  void MenuItemKarEditorClick();
  void MenuSongListEditorClick();

  QMenuBar* MainMenu1 = nullptr;
  QMenu* MenuItemFile = nullptr;
  QAction* MenuItemFileOpen = nullptr;
  QAction* MenuItemFileSave = nullptr;
  QAction* MenuItemFileClose = nullptr;
  QMenu* MenuItemTools = nullptr;
  QAction* MenuItemOptions = nullptr;
  QAction* MenuItemDatabase = nullptr;
  QAction* MenuSongListEditor = nullptr;
  QAction* MenuItemZmtCreation = nullptr;
  QAction* MenuItemKarEditor = nullptr;
  QAction* MenuItemBackGroundSongs = nullptr;
  QAction* MenuItemKaraokeMonitor = nullptr;

  QMenu* PopupMenuOnScreen = nullptr;
  QAction* MenuItemOpen = nullptr;
  QAction* MenuItemSave = nullptr;
  QMenu* MenuItemKarSize = nullptr;
  QMenu* MenuItemKarSizeExt = nullptr;
  QAction* MenuSongbook = nullptr;
  QMenu* MenuSongbookLyricSize = nullptr;
  QMenu* MenuSongbookChordSize = nullptr;
  QMenu* MenuItemAudioOut = nullptr;
  QAction* MenuItemKarMonitor = nullptr;
  QAction* MenuItemStop = nullptr;

private:
  void CreateControls();
  void ConnectControls();

  TwMainW& w_;
};

// The open dialog's filter: every supported kind, MIDI, audio (with packages), MP4 video; each pattern
// in both letter cases.
QString OpenDialogFilter();

// ComboOut of the mixer's detail: "(Default out)", then the four routed outputs by device name and side.
void FillAudioOutputList(TwMainW& window);

}  // namespace zv
