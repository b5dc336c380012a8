// What the main tick writes for the rest of the program (the song's position, the last drawn karaoke
// line), and the flags of other controls that it reads: held transport buttons, pointer over a panel.
// GUI thread only.
#pragma once

#include "playback/state/shell_state.h"  // ShowRemainingTime, SeekBarHover

#include <cstdint>

namespace zv {

inline std::uint32_t PositionMs = 0;  // Trunc(seconds x 1000) of the current song
inline int DrawnLineIndex = -1;  // CurrentLineIndex at the last scroll of the karaoke rows

// Transport buttons held down: the tick repeats their step every 100 ms (the tempo flags are in
// playback/state/shell_state.h, where the karaoke editor sets them too).
inline bool FFHeld = false;
inline bool RWHeld = false;
inline bool NextTempoUpHeld = false;
inline bool NextTempoDownHeld = false;
// A tempo button's press took its own step: the tick right after it takes none, so that every click
// steps once, however short, and a hold repeats a full tick after the press.
inline bool HeldStepTaken = false;

// The pointer is over the songlist panel / the function-key row; the row hides itself when set.
inline bool ListsPanelHover = false;
inline bool FnPanelHover = false;
inline bool FnPanelAutoHide = false;

}  // namespace zv
