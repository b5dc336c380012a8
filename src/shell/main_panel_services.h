// The shell's one PanelServices: what the transport, the song grid and the songlist panel ask of the
// window parts that the main window holds (video and YouTube transport, the mixer, the function-key row,
// the songlist editor, the file browser). The main window installs it beside its shell services; each
// window part adds its entries here.
#pragma once

#include "shell/panel_services.h"

namespace zv {

class TwMainW;

class TMainPanelServices : public PanelServices {
public:
  explicit TMainPanelServices(TwMainW& window) : w_(window) {}

  int VideoMediaState() override;
  void ShowMonitorVideoRectangle(bool visible) override;
  void ShowZmtCreator() override;
  // The YouTube window (youtube_duties.cpp).
  void YoutubePlayClick() override;
  void YoutubeStopClick() override;
  void YoutubeToneSet(int semitones) override;

private:
  TwMainW& w_;
};

}  // namespace zv
