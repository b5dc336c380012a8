// The main window's karaoke monitor button: the monitor made on first use, owned by the main window,
// shown with the main panel's logo and CD+G state, or hidden again.
#pragma once

namespace zv {

class TFormKaraokeMonitor;
class TwMainW;

// The monitor, made now when it does not exist yet; its karaoke rows follow the main window's lyric clock.
TFormKaraokeMonitor& EnsureKaraokeMonitor(TwMainW& window);
// Frees the monitor while the main window is still whole (its controls' filters see the monitor's
// last events).
void FreeKaraokeMonitor(TwMainW& window);
void ButtonKarMonClick(TwMainW& window);
void ConnectKaraokeMonitorButton(TwMainW& window);

}  // namespace zv
