// Chord names of the timeline: clean-up and notation after reading, transposition by semitones in
// Italian (DO RE MI) or English (C D E) notation, and the root conversions between the two.
#pragma once

#include <QString>

namespace zv {

// Every entry free (time 99999999, empty name); CurrentChordIndex := -1.
void ClearChordTimeline();

// Cleans entries 0..count (inclusive, at most the last entry), records count in ChordNameCount, decides
// ChordNotation from entries 0..10 and sets CurrentChordIndex := -1.
void NormalizeChordNames(int count);

// Moves the names of entries 0..ChordNameCount by `steps` semitones (up > 0, down < 0), one semitone at a
// time from the name the previous step left; nothing while ChordNotation is unknown.
void TransposeChords(int steps);

// One semitone of the bass note after "/" of one entry: up when steps > 0, else down.
void TransposeSlashBass(int steps, int index);

// One semitone of one chord name in a notation (1 Italian, -1 English); the bass note is not touched.
QString TransposeRootOnce(const QString& name, int notation, bool up);
QString TransposeBassOnce(const QString& name, int notation, bool up);

// The name with its root in the other notation; unchanged when no root is recognised.
QString EnglishToItalianRoot(const QString& name);
QString ItalianToEnglishRoot(const QString& name);

}  // namespace zv
