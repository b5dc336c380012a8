/*
 * Resets the mixer strips, spreads a bit mask over key-lock flags and sends a strip's pan to its
 * stream.
 */
#include "playback/players/multitrack_mixer.h"

#include "playback/state/player_state.h"

namespace zv {

void ResetMultitrackMixer() {
  for (std::size_t i = 0; i < 16; ++i) {
    TrackNames[i].clear();
    TrackFiles[i].clear();
    ChannelVolume[i] = 100;
    ChannelPan[i] = 64;
    ChannelPanLock[i] = 0;
    ChannelOutput[i] = 0;
    TrackKeyLock[i] = 0;
  }
}

// With mask 5, highestBit 2 and no noShift, flags[1] and flags[3] become 1, flags[2] becomes 0 and
// flags[0] keeps its value.
void MaskToTrackKeyLocks(std::int32_t mask, std::span<std::uint8_t> flags, int highestBit, bool noShift) {
  for (int bit = highestBit; bit >= 0; --bit) {
    const std::size_t index = std::size_t(noShift ? bit : bit + 1);
    if (bit < 32 && index < flags.size()) flags[index] = (std::uint32_t(mask) >> bit) & 1u;
  }
}

void SetTrackPan(int track) {
  if (track < 0 || track > 15) return;
  const audio::Handle stream = track == 0 ? CurrentStream() : TrackStreams[std::size_t(track - 1)];
  // Centres on 64: 0 gives -1, 64 gives 0 and 127 gives about 0.98.
  const float pan = (float(ChannelPan[std::size_t(track)]) - 64.0f) / 64.0f;
  if (stream) audio::channelSetAttribute(stream, audio::Attrib::Pan, pan);
}

}  // namespace zv
