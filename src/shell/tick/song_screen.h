// The player screen between songs: the reset to a known state (full for a new song, light when a song
// ended or was stopped), the preparation when a song starts, the start without mixing, and the record
// of a performed song. GUI thread.
#pragma once

#include <QString>

namespace zv {

class TwMainW;

// Mode 0: full reset (key, tempo, volumes and mixer back to defaults); any other mode: light reset.
void RESET_INTERFACE(TwMainW& window, int mode);
// The karaoke background picture (and the monitor's); an empty name or a missing file clears it.
void showpicture(TwMainW& window, const QString& fileName, float opacity);
// Before a song plays: the karaoke panel hidden until the next tick, logo and panels away, the karaoke
// screen started; last, PlaybackEnded := False.
void PrepareSongScreen(TwMainW& window);
void HideFunctionKeyPanel(TwMainW& window);
// Starts the selected song (or the next one when the grid is hidden) without mixing.
void NormalStart(TwMainW& window);
void AddSongToHistory();
// Marks the current song as played in this run (database ids 1..19,999,999 only).
void MarkSongPlayed();

}  // namespace zv
