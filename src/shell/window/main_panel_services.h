// The shell's one PanelServices: what the transport, the song grid and the songlist panel ask of the
// window parts that the main window holds (video and YouTube transport, the mixer, the function-key row,
// the songlist editor, the file browser). The main window installs it beside its shell services; each
// window part adds its entries here.
#pragma once

#include "shell/panels/panel_services.h"

namespace zv {

class TwMainW;

class TMainPanelServices : public PanelServices {
public:
  explicit TMainPanelServices(TwMainW& window) : w_(window) {}

  int VideoMediaState() override;
  void ShowMonitorVideoRectangle(bool visible) override;
  void ShowZmtCreator() override;
  bool ButtonBookClick() override;
  void ShowF10ListKeys() override;
  void ToggleChannelMute(int channel) override;
  void UpdateMixerStripCaption(int channel) override;
  void ButtonMixerClick() override;
  void ShowOptionsWindow() override;
  void ShowSaveWindow() override;
  void ShowEventsEditor() override;
  void QuickSave() override;
  void BrowseSlotFolder() override;
  void KeepBassAndDrums() override;
  void SoloDrums() override;
  void UnmuteAllChannels() override;
  void ButtonMetronomeClick() override;
  void ButtonPreClick() override;
  void ButtonPrePauseClick() override;
  void ButtonPreFWClick() override;
  void ButtonPreRWClick() override;
  void ButtonPreTestClick() override;
  void ButtonPrePlayClick() override;
  void ButtonPreSetClick() override;
  void ButtonCueFWClick() override;
  void ButtonCueRWClick() override;
  void OpenKaraokeEditor() override;
  void OpenSonglistEditor(int slot) override;
  void DBClick() override;
  bool PdfSheetShown() override;
  void ReopenPdfSheet() override;
  void PdfSheetNextPage() override;
  void PdfSheetPrevPage() override;
  // The YouTube window (youtube_duties.cpp).
  void YoutubePlayClick() override;
  void YoutubeStopClick() override;
  void YoutubeToneSet(int semitones) override;
  void ShowYoutubeSearch(bool create) override;
  void OpenYoutubeCatalog() override;

private:
  TwMainW& w_;
};

}  // namespace zv
