// The time queries the 100 ms tick asks of the lyric and chord model: the sung part of the current
// line, the chord being played, and the count-downs to the next syllable and the next chord.
#pragma once

#include <QString>

namespace zv {

// The sung part of the line current at timeMs; sets CurrentLineIndex to that line.
QString GetSungTextAt(int timeMs);

// The index of the last ChordTimeline entry before timeMs (entries 0..4095); 0 when none is before it.
int GetChordIndexAt(int timeMs);

// Count-downs: 0 when no syllable (chord) was passed since the last call; otherwise the distance to the
// next one divided by TempoFactor when it is 1000..120000 ms, else 1 (hide the bar). The cursors only move
// forward; a seek sets NextSyllableCursor and NextChordCursor back to 0.
int NextSyllableWait(int timeMs);
int NextChordWait(int timeMs);

}  // namespace zv
