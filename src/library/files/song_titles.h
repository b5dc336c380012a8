// Titles taken from song files: the texts MIDI files carry where a title should be that are no titles,
// and the cleaning the import applies to a title before it stores it.
#pragma once

#include <QString>

#include <array>

namespace zv {

// Texts that are not song titles (instrument names, tool names, placeholders); filled at start-up.
inline std::array<QString, 34> MidiTitleFilters;
void InitMidiTitleFilters();

// The number of times Ch occurs in Text when Ch is one character; 0 otherwise.
int CountCharOccurrences(const QString& Ch, const QString& Text);

// True for a text of at most one character, one with more than one "@", "?" or character of code 4, and
// one that without spaces, upper-cased (ASCII letters), equals a MidiTitleFilters entry treated the same way.
bool IsJunkSongTitle(const QString& Text);

// Text without double quotes, asterisks, parentheses, slashes, backslashes and apostrophes.
QString StripSpecialChars(const QString& Text);

}  // namespace zv
