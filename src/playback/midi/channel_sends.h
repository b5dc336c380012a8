// The user's per-channel settings sent to the MIDI song: to the built-in synth as stream events, to the
// external output as control changes.
#pragma once

namespace zv {

// Bank, bank LSB and program of the channel from the mixer arrays: to the current stream, with the
// channel's default effect when automatic effects are on; or to the external output.
void SendChannelProgram(int channel);

// External output only: the channel's pan, reverb send, chorus send (control change 10, 91, 93) and
// volume (control change 7, by the song and main volumes and the file's own value).
void SendChannelPan(int channel);
void SendChannelReverb(int channel);
void SendChannelChorus(int channel);
void SendChannelVolume(int channel);

}  // namespace zv
