// What the player core asks of the main window (captions, buttons, toasts, the song screen, sheets).
// The player core runs and is tested without a window: the main window installs the real services at
// start-up, tests install fakes, and until then every call does nothing.
#pragma once

#include "playback/state/shell_state.h"

#include <QString>

#include <functional>

class QWidget;

namespace zv {

// What the open song list asks the main window to show (the list's routines decide, the window draws).
struct TSongListView {
  int slot = 0;
  int songCount = 0;
  QString info;            // LabelSongListInfo: "<name> - <slot + 1> (<count> songs)"
  bool f10Tools = false;   // slot 9: delete, clear, move up and down, the list's name; no add button
  bool addF10Button = false;
  bool searchChecks = false;  // CheckAllSonglist and CheckSearchEx shown
  bool tickCheckAll = false;  // tick CheckAllSonglist (otherwise it keeps its state)
  bool checkSearchEx = false;
  bool deleteSongButton = false;  // the demo songs only
  QString f10Name;                // EditF10Name in slot 9
};

// One cell of the song grid: column (0 in the one-song-per-row layout) and row (-1: none selected).
struct TSongGridCell {
  int column = 0;
  int row = -1;
};

class ShellServices {
public:
  virtual ~ShellServices() = default;

  // Player captions and buttons.
  virtual void SetPlayButtonImage(int /*index: 1 playing, 0 stopped*/) {}
  virtual void SetLoopMarkerVisible(bool) {}
  virtual void SetMarkersButtonEnabled(bool) {}
  virtual void SetEventsButtonImage(int /*10 with events, 8 without*/) {}
  virtual void SetCurrentCaptions(const QString& /*title*/, const QString& /*singer*/) {}
  virtual QString CurrentCaption() const { return {}; }
  virtual void SetFullScreenTitle(const QString&) {}
  virtual QString NextCaption() const { return {}; }  // shows "STOP" when NextSongIsStop
  virtual void ShowChordList(bool) {}
  virtual void ShowTextPanel(bool) {}
  virtual void ShowReopenMarker(bool) {}
  virtual void ShowSecondAudioMarker(bool) {}
  virtual void PaintSongTypeLabels() {}

  // The song's mixer controls.
  virtual void SetSongVolumeControl(int /*percent*/) {}
  virtual void SetSecondTrackVolumeControl(int /*percent*/) {}
  virtual void SetStartPointField(int /*ms*/) {}
  virtual void SetInstrumentCaption(int /*channel*/, const QString&) {}

  // A short notice on the main window (toast).
  virtual void Warning(const QString&) {}

  // The song screen.
  virtual void ResetInterface(bool /*keepSongState*/) {}
  virtual void PrepareSongScreen() {}
  virtual void ShowPicture(const QString& /*path*/, float /*opacity*/) {}
  virtual void ShowRandomPicture(const QString& /*folder*/) {}
  virtual void ShowCdgImage(bool) {}
  virtual void ShowVideoRectangles(bool) {}
  virtual void EnableTempoGapTimer(bool) {}
  virtual void RedrawKaraokeScreens() {}
  // The idle logo shows (no song on screen): the background music may play.
  virtual bool IdleLogoVisible() const { return false; }

  // Sheets.
  virtual void OpenPdfSheet(const QString&) {}
  virtual void ClosePdfSheet() {}
  virtual void OpenTextSheet(const QString&) {}
  virtual void SetPdfPage(int /*page, from 1*/) {}
  virtual void CloseTextAndPdf() {}  // the PDF sheet and the text sheet

  // Bookkeeping and hand-offs.
  virtual void AddSongToHistory() {}
  virtual void NormalStart() {}
  virtual void SendRemoteLine(const QString& /*hosted mode: a line to the host*/) {}

  // The next-song box and the cue button (song selection).
  virtual void SetNextCaption(const QString& /*title, or "STOP"*/) {}
  virtual void SetNextFullScreenCaption(const QString&) {}
  virtual void SetNextSinger(const QString&) {}
  virtual void SetCueButtonEnabled(bool) {}
  virtual bool CuePanelVisible() const { return false; }
  virtual void RefreshCuePanel() {}  // reloads the next song into the open cue panel

  // The song grid. Rows and columns count songs, not header rows.
  virtual TSongGridCell SongGridSelection() const { return {}; }
  virtual void SetSongGridSelection(const TSongGridCell&) {}  // selects and scrolls to the cell
  virtual void RepaintSongGrid() {}
  virtual void ResetSongGridDrag() {}  // no pick or drag under way, default cursor

  // The song list and its panels.
  // Shows the open list: the layout by FULLSCREEN_SONGLIST, the status bars (the F10 one for slot 9), the
  // buttons and caption of the view, the grid with songCount songs drawn from the saved position
  // (GridSelColumn, GridSelRow, GridSelVisibleColumn), the open cue panel refreshed, the web search hidden,
  // the search bar (or the letters panel while it is in use) shown and the grid focused.
  virtual void ShowSongList(const TSongListView&) {}
  virtual void HideSongListPanels(bool /*showVideoControl*/) {}
  virtual void SetSonglistFlags(const QString& /*ButtonSlistInfo: " S  M  R  L " marks or "(!)"*/) {}
  virtual void ClearSearchBox() {}
  // The window that questions and the browser are shown over (none: they stand on their own).
  virtual QWidget* DialogParent() const { return nullptr; }
  virtual bool FileBrowserOpen() const { return false; }
  // The songlist chooser shows with the pointer over it: the user is about to pick a list.
  virtual bool ChooserInUse() const { return false; }
  virtual void OpenFolderBrowser() {}  // the file browser, modally, to import a folder
  // The file browser shown in `mode`, window-modal over `over`; `closed` runs when it closes, with its
  // results in PickedFilePath and SelectedFolderPath. Without a browser it answers as one closed with
  // no choice.
  virtual void ShowFileBrowserModal(BrowserModeType mode, QWidget* over, std::function<void()> closed);
};

// Hosted mode: the id of the song the host asked for; a song's end sends it back with "|finish".
inline QString RemoteSongId;

// The installed services (a do-nothing default until the main window installs its own).
ShellServices& Shell();
// Installs `services` (not owned; null restores the default). Returns the previous services.
ShellServices* InstallShellServices(ShellServices* services);

}  // namespace zv
