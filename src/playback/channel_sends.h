// The user's per-channel settings sent to the MIDI song: to the built-in synth as stream events, to the
// external output as control changes. For now only the built-in synth's program is sent; the external
// output and the channel's default effect come with MIDI playback.
#pragma once

namespace zv {

// Bank, bank LSB and program of the channel from the mixer arrays, to the current stream.
void SendChannelProgram(int channel);

// External output only: the channel's volume as control change 7.
void SendChannelVolume(int channel);

}  // namespace zv
