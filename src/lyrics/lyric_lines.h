// Line building over the current song's lyric model: adding karaoke text piece by piece, the line
// wrapper, the syllable-time table and the display lines of readers that deliver whole entries.
#pragma once

#include <QString>

namespace zv {

// Adds one piece of karaoke text (never empty) to the line built so far and returns the new line.
// "%" and "@" pieces are not shown. A piece beginning with "/", "\", "<" or ">", or holding a CR or LF
// before its end, belongs to a new line (the mark and the blanks right after it are dropped): the line
// built so far (when not empty) is ended, the line index
// advances and Broke is set, so the caller puts a break entry before the piece. A piece ending in CR or LF
// sets LineBreakPending instead: the caller puts the break after it, and the next piece starts the next
// line. With Store the lines are written into LyricLines (indexes past the array are not stored).
QString AddLyricTextEx(const QString& line, const QString& mark, bool store, bool& broke);
QString AddLyricText(const QString& line, const QString& mark, bool store);

void ClearLyricLines();

// Rebuilds SyncLyrics, LyricLines, SyncLyricCount and CurrentLineIndex so that a display line grows past
// MaxLyricLineChars only until the next syllable boundary with a blank.
void WrapSyncLyrics();

// SyllableTimes := 0, then the time of every entry that carries text (not empty, not a bare break).
void BuildSyllableTimes();

// The display lines of readers that give one entry per line or syllable (sync text, SYLT): every CR
// becomes LF, an entry holding a line break is rewritten to begin with it, and each such entry starts the
// next line of LyricLines. Entries are rewritten in place; CurrentLineIndex ends at the last line.
void FillLyricLinesFromEntries();

// True for an entry text that is exactly LF or exactly CR.
bool IsBareBreak(const QString& text);

}  // namespace zv
