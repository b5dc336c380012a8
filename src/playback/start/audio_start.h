// Where the sound of an audio file begins (the fast audio start): found on a 16-bit decode of the file,
// handed to the player as a byte position of the playing stream.
#pragma once

#include "platform/audio/audio.h"

#include <QString>

#include <cstdint>

namespace zv {

inline constexpr int kAudioStartThreshold = 200;  // sample magnitude that counts as sound
inline constexpr int kAudioStartMargin = 200;     // bytes of the 16-bit decode kept before the sound

// `pos` := the byte offset in the 16-bit decode of `file` one sample before the first sample whose
// magnitude exceeds `threshold` (the first sample of each 20,000-byte block is not examined), or the whole
// decoded length when there is none. False, with `pos` unchanged, when the file cannot be decoded.
bool FindAudioStart(const QString& file, int threshold, std::int64_t& pos);

// AudioStartPos for `file`: the offset of FindAudioStart at the threshold 200, less 200 bytes when above
// 200 (else 0), carried through seconds into bytes of `playing` (or of the engine's format when 0), so the
// song starts where its sound begins whatever the file's rate and channels. 0 when it cannot be decoded.
std::int64_t AudioStartBytes(const QString& file, audio::Handle playing = 0);

}  // namespace zv
