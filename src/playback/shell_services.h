// What the player core asks of the main window (captions, buttons, toasts, the song screen, sheets).
// The player core runs and is tested without a window: the main window installs the real services at
// start-up, tests install fakes, and until then every call does nothing.
#pragma once

#include <QString>

namespace zv {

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

  // Sheets.
  virtual void OpenPdfSheet(const QString&) {}
  virtual void ClosePdfSheet() {}
  virtual void OpenTextSheet(const QString&) {}

  // Bookkeeping and hand-offs.
  virtual void AddSongToHistory() {}
  virtual void NormalStart() {}
  virtual void SendRemoteLine(const QString& /*hosted mode: a line to the host*/) {}
};

// Hosted mode: the id of the song the host asked for; a song's end sends it back with "|finish".
inline QString RemoteSongId;

// The installed services (a do-nothing default until the main window installs its own).
ShellServices& Shell();
// Installs `services` (not owned; null restores the default). Returns the previous services.
ShellServices* InstallShellServices(ShellServices* services);

}  // namespace zv
