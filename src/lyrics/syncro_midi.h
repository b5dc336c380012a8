// Karaoke lines carried in MIDI system-exclusive messages (manufacturer bytes 00 20 24): whole lines
// and chord names in messages, syllable ends as control change 31 on channel 1, read into the timed
// lyric model and the chord timeline.
#pragma once

#include "playback/midi/midi_event_array.h"

#include <QString>
#include <array>

namespace zv {

// What the last read found: the line texts and chord names in file order, whether the file closes its
// lines itself (a control change 31 of value 127), and the line opened by the last line-end message.
inline std::array<QString, 1001> SyncroLines;
inline std::array<QString, 4097> SyncroChords;
inline bool SyncroLineEndMarks = false;
inline QString CurrentSyncroLine;

// Reads the file into MidiEvents (replacing what they held) and returns the number of timed entries put
// into SyncLyrics; 0 when the file cannot be read or holds no line messages.
int ReadSyncroMidi(const QString& FileName);

// The passes over MidiEvents: the lines and chord names (returns the lines), then the timed entries
// and the chords (returns the entries).
int ReadSyncroLines();
int ReadSyncroSyllables();

// Every bare line break of SyncLyrics moves to the middle of the gap before the entry after it.
void CenterNewlineMarks();

// A line-text or chord-name message of this family (the karaoke editor drops them when it rewrites).
bool IsSyncroSysEx(const MFile2Events& Event);

}  // namespace zv
