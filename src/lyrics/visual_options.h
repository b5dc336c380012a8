// The karaoke steps of the visual presets: the display options copied into the karaoke screens of the
// main window and of the monitor, and the screens restarted and laid out again. The other steps (panel
// styles, control sizes, grid, chord row, captions) belong to their windows.
#pragma once

namespace zv {

class TKaraokeScreen;

// The main window's option values into `screen` (size KARAOKE_SIZE_MAIN, rows KAR_MODE_LINES).
void ApplyMainKaraokeOptions(TKaraokeScreen& screen);
// The monitor's option values into `screen` (size KARAOKE_SIZE_EXT, rows KARMONITOR_MODE_LINES).
void ApplyMonitorKaraokeOptions(TKaraokeScreen& screen);

// The karaoke steps of APPLY_VISUAL_OPTION(Mode) on KaraokeScreen and, while KaraokeMonitorOn, on
// KaraokeMonitorScreen: the row texts are emptied, the options copied, StartScreen run (with Mode other
// than 0 only while the current song plays or is paused) and Resize run. Missing screens are skipped.
void ApplyKaraokeVisualOptions(int mode);

// The songbook page's sizes and colours (SONGBOOK_LYRSIZE, SONGBOOK_CHORDSIZE, BACKCOLORACTIVE,
// FORESYNCCOLOR, CHORD_BAR_FORECOLOR) into SongBookView, when it exists.
void ApplySongBookVisualOptions();

}  // namespace zv
