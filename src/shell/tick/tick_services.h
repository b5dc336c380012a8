// What the main tick and the song screen ask of modules that come later (CD+G drawing, song events,
// the mixer's strips and meters, the songbook, the karaoke monitor, the editor, video, YouTube, the
// function-key row, the background songs). Each module installs its own calls; until then
// every call does nothing.
#pragma once

#include <QString>

#include <cstdint>

namespace zv {

class TickServices {
public:
  virtual ~TickServices() = default;

  // Video and YouTube songs.
  virtual void VideoPollState() {}
  virtual double YtbCurrentTime() { return 0.0; }
  virtual void DisableYoutubeTimer() {}
  // The karaoke editor's cursor, while its window is shown.
  virtual bool KaraokeEditorVisible() { return false; }
  virtual void KaraokeEditorSetCurrentPos(std::uint32_t /*ms*/) {}
  // CD+G: the reader advanced to the position and the visible area copied to the images.
  virtual void CdgAdvanceAndDraw(std::uint32_t /*ms*/) {}
  virtual void HideCdgImages() {}
  // The songbook page (main-screen songbook mode).
  virtual void SongBookSetCurrentPos(std::uint32_t /*ms*/) {}
  virtual void SongBookClear() {}
  // The karaoke monitor window's copies of the main window's pictures and bars.
  virtual void MonitorSetProgressMelody(unsigned /*ms*/) {}
  virtual void MonitorShowPicture(const QString& /*path*/, float /*opacity*/) {}
  virtual void MonitorShowLogo() {}
  virtual void MonitorHideLogo() {}
  virtual void MonitorHideVideo() {}
  // The mixer's strips and meters, while the mixer panel is shown; its entry animation.
  virtual void UpdateMixerStrips() {}
  virtual void MixerAnimation(bool /*in*/) {}
  // The function-key row's colours and blinking (tick counter given), while it is shown.
  virtual void UpdateFunctionKeys(int /*tick*/) {}
  // The search check boxes mirrored into CHECK_ALLDB and CHECK_EXTDB.
  virtual void MirrorSearchChecks() {}
  // The background-songs player: its start timer, its stop, its blinking button.
  virtual void StartBackgroundTimer() {}
  virtual void StopBackgroundSongs() {}
  virtual bool BackSongsPlaying() { return false; }
  // The full-screen karaoke view.
  virtual void ShowPlayerControls(bool /*shown*/) {}
  // The YouTube player's song length in whole seconds (0 while unknown).
  virtual int YtbDuration() { return 0; }
};

TickServices& TickDuties();
TickServices* InstallTickServices(TickServices* services);

}  // namespace zv
