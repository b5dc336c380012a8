// Fuzz inputs for the producer's block readers: the input as a file, and the input framed by the blocks'
// markers (so that random text reaches the line parsers), behind an ID3 tag with a year from 2024.
#pragma once

#include "fuzz_file.h"
#include "lyrics/producer_blocks.h"

#include <QByteArray>

namespace zv::fuzz {

// Scrambled blocks are read as they stand.
inline void installPassThroughStep() {
  static const bool once = (SetMliveDescramble([](const QByteArray& b) { return b; }), true);
  (void)once;
}

inline QByteArray yearTag() {
  const QByteArray frames = QByteArray("TYER\x00\x00\x00\x05\x00\x00\x00" "2024", 15) + QByteArray(16, '\0');
  return QByteArray("ID3\x03\x00\x00\x00\x00\x00", 9) + char(frames.size()) + frames;
}

// The file: the year tag, then `first` as a lyrics block (or a chord block), then `second` as a colours block.
inline QByteArray framed(const QByteArray& first, const QByteArray& second, bool chords) {
  QByteArray file = yearTag() + QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(64, '\x11');
  if (chords)
    file += "CHORDSBEGIN." + first + "........CHORDS200";
  else
    file += "LYRICSBEGININD0000211LYR......." + first + "...................LYRICS200";
  file += "COLORSBEGININD0000211LYR......." + second + ".......................COLORS200";
  return file;
}

// Runs `read` on the input as a file, then framed: whole as a chord block, or cut in two as the lyrics and
// colours blocks.
template <typename Read>
void eachFile(const std::uint8_t* data, std::size_t size, bool chords, Read read) {
  installPassThroughStep();
  const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
  ResetMliveState();
  read(writeInput(".mp3", data, size));
  const QByteArray file = chords ? framed(in, {}, true) : framed(in.left(in.size() / 2), in.mid(in.size() / 2), false);
  ResetMliveState();
  read(writeInput(".mp3", reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size())));
}

}  // namespace zv::fuzz
