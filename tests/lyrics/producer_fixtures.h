// Test helpers for the producer's karaoke MP3 blocks: a block writer that puts each text where the readers'
// cuts take it, an ID3v2.3 tag with a year, and a descrambling step that hands back its input.
#pragma once

#include "lyrics/producer_blocks.h"
#include "lyrics_fixtures.h"

#include <QByteArray>
#include <QStringList>

namespace zv::test {

inline QByteArray pad(qsizetype n) { return QByteArray(n, '.'); }

// After a start marker the readers skip one byte, then cut `from` framing bytes before the text and keep
// `less` bytes of the run (whose last byte is the end marker's first) out of it.
inline QByteArray framedBlock(const QByteArray& start, const QByteArray& end, const QByteArray& text, qsizetype from,
                              qsizetype less) {
  return start + pad(1 + from) + text + pad(less - from - 1) + end;
}

inline QByteArray lyricsBlock(const QByteArray& text) {
  return framedBlock("LYRICSBEGININD0000211LYR", "LYRICS200", text, 6, 26);
}
inline QByteArray shortLyricsBlock(const QByteArray& text) { return framedBlock("LYRICSBEGIN", "LYRICS200", text, 9, 23); }
inline QByteArray colorsBlock(const QByteArray& text) {
  return framedBlock("COLORSBEGININD0000211LYR", "COLORS200", text, 6, 30);
}

// A chord block whose "(" stands at byte `at` of the content (NUL bytes before it), then `text`.
inline QByteArray chordsBlock(const QByteArray& text, qsizetype at = 4) {
  return "CHORDSBEGIN" + pad(1) + QByteArray(at, '\0') + text + QByteArray(8, '\0') + "CHORDS200";
}

// Lines joined by CR, behind the "(" that marks a block as scrambled.
inline QByteArray scrambledLines(const QStringList& lines) { return "(\r" + lines.join(u'\r').toLatin1() + '\r'; }
inline QByteArray plainLines(const QStringList& lines) { return lines.join(u'\r').toLatin1() + '\r'; }

// An ID3v2.3 tag holding a "TYER" frame.
inline QByteArray id3YearTag(const QByteArray& year) {
  QByteArray frames = "TYER" + be32(std::uint32_t(year.size() + 1)) + QByteArray(3, '\0') + year + QByteArray(32, '\0');
  return QByteArray("ID3\x03\x00\x00", 6) + synchsafe(std::uint32_t(frames.size())) + frames;
}

// Installs a step that returns its input (so the text behind the "(" is read as it stands) for the
// lifetime of the object.
class IdentityDescramble {
public:
  IdentityDescramble() : old_(SetMliveDescramble([](const QByteArray& b) { return b; })) {}
  ~IdentityDescramble() { SetMliveDescramble(old_); }
  IdentityDescramble(const IdentityDescramble&) = delete;
  IdentityDescramble& operator=(const IdentityDescramble&) = delete;

private:
  MliveDescrambleStep old_;
};

}  // namespace zv::test
