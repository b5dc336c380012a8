// The shell's one TickServices: what the main tick and the song screen ask of the windows and players
// that the main window holds (background songs, CD+G, the monitor, the mixer, the editor, video...).
// The main window installs it beside its shell services; each window adds its duties here.
#pragma once

#include "shell/tick/tick_services.h"

namespace zv {

class TwMainW;

class TMainTickDuties : public TickServices {
public:
  explicit TMainTickDuties(TwMainW& window) : w_(window) {}

  // The background-music window's start timer, its stop and its playing flag.
  void StartBackgroundTimer() override;
  void StopBackgroundSongs() override;
  bool BackSongsPlaying() override;
  void VideoPollState() override;
  // CD+G, the songbook page and the karaoke monitor.
  void CdgAdvanceAndDraw(std::uint32_t ms) override;
  void HideCdgImages() override;
  void SongBookSetCurrentPos(std::uint32_t ms) override;
  void SongBookClear() override;
  void MonitorSetProgressMelody(unsigned ms) override;
  void MonitorShowPicture(const QString& path, float opacity) override;
  void MonitorShowLogo() override;
  void MonitorHideLogo() override;
  void MonitorHideVideo() override;
  // The karaoke panel's normal or full-screen view.
  void ShowPlayerControls(bool shown) override;
  // The function-key row's colours and blinking; the search check boxes into their options.
  void UpdateFunctionKeys(int tick) override;
  void MirrorSearchChecks() override;
  // The mixer's strips and its width animation.
  void UpdateMixerStrips() override;
  void MixerAnimation(bool closing) override;
  // The karaoke editor, while it is open and shown.
  bool KaraokeEditorVisible() override;
  void KaraokeEditorSetCurrentPos(std::uint32_t ms) override;
  // The YouTube player (youtube_duties.cpp).
  double YtbCurrentTime() override;
  int YtbDuration() override;
  void DisableYoutubeTimer() override;

private:
  [[maybe_unused]] TwMainW& w_;
};

}  // namespace zv
