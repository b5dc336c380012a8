// The mixer of a multitrack package: one strip per track (entry 0 the main track, entry k+1 the track
// of TrackStreams[k]) over the per-channel arrays of the player state.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

// Every one of the 16 strips: no name or path, volume 100, pan 64 unlocked, main output, transposed.
void ResetMultitrackMixer();

// Bit i of `mask` (from `highestBit` down to 0) into flags[i], or flags[i + 1] without `noShift`;
// entries past the end of `flags` are skipped.
void MaskToTrackKeyLocks(std::int32_t mask, std::span<std::uint8_t> flags, int highestBit, bool noShift);

// The strip's ChannelPan as the stream's pan: track 0 the main stream, track t TrackStreams[t - 1].
void SetTrackPan(int track);

}  // namespace zv
