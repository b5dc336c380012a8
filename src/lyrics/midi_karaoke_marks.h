// The karaoke text of a MIDI song read from its lyric and text events (the stream's marks) into the
// timed lyric model and the chord timeline at song start, and the stream's MIDI syncs registered.
#pragma once

#include "playback/state/player_state.h"

#include <QString>
#include <span>

namespace zv {

// The marks of the current player stream: ktLyrics (lyric events), ktText (text events) or ktNoKar
// when they build no line. Fills SyncLyrics, LyricLines, SyllableTimes, the chords (HaveChords of
// CurrentSong) and registers the time-signature and MIDI-event syncs on the stream.
TKarType ReadMidiKaraokeMarks();

// The line-building pass over the marks of the stream in player slot `slot`: 0 nothing, 1 lyrics from
// lyric events, 2 lyrics from text events. Leaves CurrentLineIndex at the last line built.
int ReadMidiLyricLines(int slot);

// Removes every CR and LF from the first `count` strings of `lines` (never past index `high`).
void StripLineBreaks(std::span<QString> lines, int high, int count);

}  // namespace zv
