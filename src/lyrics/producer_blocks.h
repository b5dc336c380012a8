// Readers of the outside producer's karaoke MP3 blocks: timed lyrics in a Lyrics3 block, syllable timing
// in a "COLORS" block and chords in a "CHORDS" block, with the producer's year rule.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace zv {

// The ID3 year of the song when its lyrics block was scrambled, else 0. From 2024 on every lyric, syllable
// and chord time of the song is 200 ms earlier.
inline int MliveYear = 0;
// The lyrics block was scrambled: only then are the syllable timings applied.
inline bool MliveSyllableMode = false;

// The descrambling step: the bytes of a scrambled block (beginning with "(") in, its plain bytes out. The
// producer's scheme is its own and we hold no key for it, so the installed default returns nothing: such
// blocks give no text. Tests install their own. Returns the step it replaces.
using MliveDescrambleStep = std::function<QByteArray(const QByteArray& scrambled)>;
MliveDescrambleStep SetMliveDescramble(MliveDescrambleStep step);
QByteArray MliveDescramble(const QByteArray& scrambled);

// Song start calls this before the readers of an audio song: no year or syllable mode of the song before,
// and the producer blocks are read afresh from the file.
void ResetMliveState();

// The lyrics block of the file into SyncLyrics and LyricLines; true when at least 6 lines were read. When
// it is not taken the lyric model is left empty. isTextFile is kept for callers; song start passes false.
bool GET_AUDIO_KARAOKE_MLIVE_MODE2(const QString& fileName, bool isTextFile);

// The lyrics of the current song and, for a scrambled block, its syllable timing from the "COLORS" block.
bool ReadMliveLyrics();

// The year of the "TYER" frame in the first 4 KiB of the file when it is four digits beginning with 1 or 2,
// else 0.
int ReadId3Year(const QString& fileName);

// The 1-based position at which n characters other than blank, CR and LF have been counted, looking at the
// characters before the last; the text's length when there are fewer; 0 for n below 1.
int NthVisibleCharPos(const QString& text, int n);

// The chord block of the file into ChordTimeline, ChordCount and ChordNameCount, chords stored one after
// another; true when at least one chord was read. Without one the chords are left empty.
bool ReadChordsBlock(const QString& fileName);

}  // namespace zv
