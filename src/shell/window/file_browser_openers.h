// The main window's ways into the file browser: its Open button, a held songlist slot button, and the
// browser shown in a mode for another window (modally, with the answer in a callback, or not).
#pragma once

#include "playback/state/shell_state.h"

#include <functional>

class QWidget;

namespace zv {

class TwMainW;

// The browser shown not modally in `mode` (no browser: nothing happens).
void ShowFileBrowser(BrowserModeType mode);
// The browser in `mode`, window-modal over `over`; `closed` runs when it closes (at once, as a browser
// closed with no choice, when there is none).
void ShowFileBrowserModal(BrowserModeType mode, QWidget* over, std::function<void()> closed);
// The Open button: the song grid hidden when it shows, then the browser to play files.
void ButtonOpenClick(TwMainW& w);
// A long press on a songlist slot button (or "ALL SONGLISTS") opens the browser on that slot.
void ConnectSlotLongPress(TwMainW& w);

}  // namespace zv
