// What the transport, the song grid, the songlist panel and the keyboard map ask of window parts that
// come later: the video and YouTube transport, the mixer strips, the BOOK action, the function-key row,
// the songlist editor, the file browser, the cue player, the window buttons and the PDF sheet. Each module installs its own calls; until then every call does nothing.
#pragma once

#include <QString>

namespace zv {

class PanelServices {
public:
  virtual ~PanelServices() = default;

  // Video: 1 playing, 2 paused, anything else not started.
  virtual int VideoMediaState() { return 0; }
  virtual void ShowMonitorVideoRectangle(bool /*visible*/) {}
  // The YouTube window's own buttons: play/pause/resume, stop, key.
  virtual void YoutubePlayClick() {}
  virtual void YoutubeStopClick() {}
  virtual void YoutubeToneSet(int /*semitones*/) {}

  // The mixer: a channel between volume 0 and 100, a strip's caption, the panel's button.
  virtual void ToggleChannelMute(int /*channel*/) {}
  virtual void UpdateMixerStripCaption(int /*channel*/) {}
  virtual void ButtonMixerClick() {}

  // The karaoke panel's BOOK: the selected song of the grid becomes the next song. True when a song
  // was booked.
  virtual bool ButtonBookClick() { return false; }

  // The function-key row switched to its F10 mode (the default and the named F10 lists to open).
  virtual void ShowF10ListKeys() {}

  // The songlist editor on a slot (-2: the default order); the file browser choosing a slot's folder.
  virtual void OpenSonglistEditor(int /*slot*/) {}
  virtual void BrowseSlotFolder() {}

  // The multitrack package creator shown in place of the main window.
  virtual void ShowZmtCreator() {}

  // The mixer's quick mixes from the keyboard: bass and drums only, the drums alone, every channel back.
  virtual void KeepBassAndDrums() {}
  virtual void SoloDrums() {}
  virtual void UnmuteAllChannels() {}

  // The cue player panel: open or close it, its transport and its start-point buttons.
  virtual void ButtonPreClick() {}
  virtual void ButtonPrePauseClick() {}
  virtual void ButtonPreFWClick() {}
  virtual void ButtonPreRWClick() {}
  virtual void ButtonPreTestClick() {}
  virtual void ButtonPrePlayClick() {}
  virtual void ButtonPreSetClick() {}
  virtual void ButtonCueFWClick() {}
  virtual void ButtonCueRWClick() {}

  // The window buttons: the metronome, the database window in place of the main window.
  virtual void ButtonMetronomeClick() {}
  virtual void DBClick() {}

  // The song-settings window's save without showing it.
  virtual void QuickSave() {}

  // The PDF sheet window: shown now, re-shown, its next and previous page (each does nothing while the
  // window does not exist).
  virtual bool PdfSheetShown() { return false; }
  virtual void ReopenPdfSheet() {}
  virtual void PdfSheetNextPage() {}
  virtual void PdfSheetPrevPage() {}
  // The settings windows the main window's buttons and menus open: the options window (ButtonOptionsClick;
  // the file browser hides), the song-settings save window (ButtonSaveClick) and the song-events editor
  // (ButtonEventsClick, after its song-kind check; made on first use).
  virtual void ShowOptionsWindow() {}
  virtual void ShowSaveWindow() {}
  virtual void ShowEventsEditor() {}
  // The lyrics and chords editor (ButtonKarEditorClick, after its song-kind check): made again when it
  // freed itself, loaded from the current song, shown window-modal without waiting for it.
  virtual void OpenKaraokeEditor() {}
  // The YouTube window: its search panel shown (made first when `create`), or the on-line catalogue
  // downloaded when needed and opened as songlist view -2.
  virtual void ShowYoutubeSearch(bool /*create*/) {}
  virtual void OpenYoutubeCatalog() {}
};

PanelServices& Panels();
PanelServices* InstallPanelServices(PanelServices* services);

}  // namespace zv
