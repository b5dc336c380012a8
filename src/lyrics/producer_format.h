// What the producer's lyrics, syllable and chord readers share: the blocks of one song file, read from it
// once per song start, the timed line form "?mm?ss?hh?text" and the year rule.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zv {

// The runs between the producer's markers, as the file helpers' byte sections give them, and the start of
// the file where its ID3 tag is.
struct ProducerBlocks {
  QByteArray head;         // the first 4 KiB
  QByteArray lyricsLong;   // "LYRICSBEGININD0000211LYR" .. "LYRICS200"
  QByteArray lyricsShort;  // "LYRICSBEGIN" .. "LYRICS200"
  QByteArray colors;       // "COLORSBEGININD0000211LYR" .. "COLORS200"
  QByteArray chords;       // "CHORDSBEGIN" .. "CHORDS200"
};

// The blocks of the file from one read of it. The same file (path, size and time) is not read again until
// ForgetProducerFile. A missing or unreadable file gives empty blocks (and a log line).
const ProducerBlocks& ProducerBlocksOf(const QString& fileName);
void ForgetProducerFile();

// The text's lines, at CR, or at LF when it has no CR.
QStringList SplitProducerLines(const QString& text);

// The time of a line whose characters 2-3, 5-6 and 8-9 are minutes, seconds and hundredths (the others
// are separators of any kind); false when one of them is not two digits.
bool ReadProducerTime(const QString& line, std::uint32_t& ms);
// The shortest timed line: "[mm:ss]" and two characters.
inline constexpr int kProducerMinLineChars = 9;

// MliveYear 2024 and later: 200 ms earlier, and a time below 201 becomes 1.
std::uint32_t ApplyMliveYear(std::uint32_t ms);

// The producer's texts: the code page, NUL characters removed.
QString ProducerText(const QByteArray& bytes);

}  // namespace zv
