// Reader of timed-lines files beside a song ("[mm:ss.ff]text" per line): one display line per time tag,
// a line with several tags shown at each of its times, all entries in time order.
#pragma once

#include "playback/state/player_state.h"

#include <QString>
#include <vector>

namespace zv {

// The timed-lines file of the current song (its extension replaced by "lrc"); false when there is none.
bool ReadLrcLyrics();

// Fills SyncLyrics (each entry LF + the line's text) and LyricLines (from index 1, in time order); true
// when a text of more than 40 characters was found. A text file that holds too little is searched for a
// "LYRICSBEGIN".."LYRICS200" section instead; with isTextFile false only that section is read.
bool ReadTimedLyricLines(const QString& fileName, bool isTextFile);

// The entries of a timed-lines text, sorted by time (lines of equal time keep their order). Lines
// without a time tag (tag lines such as "[ar:...]", blank lines) give nothing. An "[offset:N]" tag moves
// every time N ms earlier (a negative N later; no time before 0).
std::vector<AUDIO_MARK> ParseTimedLyricText(const QString& text);

// True when the trimmed text is digits only, with no leading "0" unless it is "0".
bool IsNumeric(const QString& text);

}  // namespace zv
