// The visual presets: the display options of the options file turned into the main window's look
// (volume slider, panel style and background picture, bar sizes, fonts and colours of the karaoke
// screens and the songbook, the chord row, the grid, captions, the output buffer, the mixer's
// instrument lists). Applied at start-up, after the options window and after an audio device change.
#pragma once

namespace zv {

class TwMainW;

// Mode 0: start-up and options reset; 1: options applied, device changed (a stopped song's screens are
// only laid out again, not restarted).
void ApplyVisualPresets(TwMainW& window, int mode);
// The control bars' sizes by CONTROLS_SIZE (0..4; other values change nothing).
void ApplyControlsScale(TwMainW& window);
// The chord row by CHORD_BAR_SIZE (0 hides it) and CHORD_BAR_CHORDNUM.
void ApplyChordBarOptions(TwMainW& window);

}  // namespace zv
