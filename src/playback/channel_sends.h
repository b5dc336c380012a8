// The user's per-channel settings sent to the MIDI song: to the built-in synth as stream events, to the
// external output as control changes (the external output is not built yet: nothing is sent to it).
#pragma once

namespace zv {

// Bank, bank LSB and program of the channel from the mixer arrays, to the current stream, with the
// channel's default effect when automatic effects are on.
void SendChannelProgram(int channel);

// External output only: the channel's volume as control change 7.
void SendChannelVolume(int channel);

}  // namespace zv
