// The karaoke editor's block: one syllable, line break or chord on the timeline; and the text helpers that
// cut a lyric line into words and syllables and write a time for the status line.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zv {

enum TBlockKind : std::uint8_t { bkSyllable, bkNewLine, bkChord };

struct TSylBlock {
  std::uint32_t Pos = 0;  // ms from the start of the song
  QString Text;           // syllable (trailing blank and punctuation included), chord name, "$" for a break
  TBlockKind Kind = bkSyllable;
  int Lane = 0;       // lyric lane the block is drawn in; chords ignore it
  int LineGroup = 0;  // karaoke line the block belongs to
  float X = 0;        // left edge on the timeline surface, pixels
  float W = 0;
  float H = 0;
};

// How the view follows the playback cursor.
enum TScrollMode : std::uint8_t { smNone, smPage, smScroller };

// Each word keeps the blank after it; two blanks in a row give a lone blank item; an empty line gives none.
QStringList SplitWords(const QString& Line);
// The syllables of one word; trailing punctuation and the blank after the word end the last syllable.
QStringList SplitWordSyllables(const QString& Word);
// "m:ss.mmm", e.g. 83456 gives "1:23.456".
QString FormatTimeMs(std::uint32_t Ms);

}  // namespace zv
