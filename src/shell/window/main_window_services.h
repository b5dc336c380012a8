// The player core's view of the main window: its captions, buttons and song screen, over the controls.
#pragma once

#include "playback/services/shell_services.h"

namespace zv {

// Puts one TwMainW behind the ShellServices interface, so that code which knows only the interface
// can change the window's controls, ask what they show and open its panels. Setters and queries go
// through the same window reference, and the class has no other field of its own, so nothing is
// cached here that could drift from the window. The forward declaration is enough because this
// header only names the type by reference; an implementation that touches the controls needs the
// full class.
class TwMainW;

class TMainWindowServices : public ShellServices {
public:
  // Only binds the reference and reads no control, so the object can be made before CreateControls
  // has run. The window must outlive it.
  explicit TMainWindowServices(TwMainW& window) : w_(window) {}

  void SetPlayButtonImage(int index) override;
  void SetLoopMarkerVisible(bool visible) override;
  void SetMarkersButtonEnabled(bool enabled) override;
  void SetEventsButtonImage(int index) override;
  void SetCurrentCaptions(const QString& title, const QString& singer) override;
  QString CurrentCaption() const override;
  void SetFullScreenTitle(const QString& title) override;
  QString NextCaption() const override;
  void ShowChordList(bool visible) override;
  void ShowTextPanel(bool visible) override;
  void ShowReopenMarker(bool visible) override;
  void ShowSecondAudioMarker(bool visible) override;
  void SetSongVolumeControl(int percent) override;
  void SetSecondTrackVolumeControl(int percent) override;
  void SetStartPointField(int ms) override;
  void Warning(const QString& text) override;
  void ResetInterface(bool keepSongState) override;
  void PrepareSongScreen() override;
  void ShowPicture(const QString& path, float opacity) override;
  void ShowCdgImage(bool visible) override;
  void ShowVideoRectangles(bool visible) override;
  void EnableTempoGapTimer(bool enabled) override;
  void AddSongToHistory() override;
  void NormalStart() override;
  void RedrawKaraokeScreens() override;
  bool IdleLogoVisible() const override;
  void SendRemoteLine(const QString& line) override;
  // The song grid and the song list's panels.
  TSongGridCell SongGridSelection() const override;
  void SetSongGridSelection(const TSongGridCell& cell) override;
  void RepaintSongGrid() override;
  void ResetSongGridDrag() override;
  void ShowSongList(const TSongListView& view) override;
  void HideSongListPanels(bool showVideoControl) override;
  void SetSonglistFlags(const QString& marks) override;
  void ClearSearchBox() override;
  QWidget* DialogParent() const override;
  bool FileBrowserOpen() const override;
  bool ChooserInUse() const override;
  void OpenFolderBrowser() override;
  // The callback comes as a std::function by value, so a caller can hand over a lambda; whatever
  // that lambda captures by reference must still exist when it is called.
  void ShowFileBrowserModal(BrowserModeType mode, QWidget* over, std::function<void()> closed) override;
  // The next-song caption, its singer, the kind colours and names, the cue button.
  void SetNextCaption(const QString& title) override;
  void SetNextSinger(const QString& singer) override;
  void PaintSongTypeLabels() override;
  void SetCueButtonEnabled(bool enabled) override;
  bool CuePanelVisible() const override;
  // The karaoke panel's text sheet, random picture and full-screen next label.
  void OpenTextSheet(const QString& fileName) override;
  void ShowRandomPicture(const QString& folder) override;
  void SetNextFullScreenCaption(const QString& text) override;
  void RefreshCuePanel() override;
  void SetInstrumentCaption(int channel, const QString& text) override;
  // The PDF sheet.
  void OpenPdfSheet(const QString& fileName) override;
  void ClosePdfSheet() override;
  void SetPdfPage(int page) override;
  void CloseTextAndPdf() override;

private:
  // A reference cannot be bound again, so an object serves one window for its whole life and
  // cannot be assigned to.
  TwMainW& w_;
};

}  // namespace zv
