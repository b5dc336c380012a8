// MIDI songs on the built-in synth or the external output: starting a loaded stream, the sixteen channels kept in line with
// the user's mixer, the channel state re-created after a jump, the tempo factor, global effects.
#pragma once

#include "platform/audio/audio.h"

#include <cstdint>

namespace zv {

inline constexpr std::uint32_t kDefaultMidiTempo = 500000;  // microseconds per quarter note

void StartMidiPlayback();
void APPLY_MIDI_VOLUMES();
void Set_Global_MidiReverbAndCho(audio::Handle stream);
void SetDrumsDry(audio::Handle stream);
void ApplyMidiStateAt(std::int64_t bytePos, bool quick);
int GetMidiEventValueAt(audio::Handle stream, std::uint32_t type, std::int64_t bytePos, int channel);
std::uint32_t GetMidiFileTempo(audio::Handle stream);
std::int64_t FirstNoteBytePos(audio::Handle stream);
// The tempo in force on `stream` replaced by it divided by TempoFactor; CurrentBpm follows.
void ScaleTempoInForce(audio::Handle stream);
void TEMPO_MIDI_SEEK();  // ScaleTempoInForce on the current stream
void SetMidiTempoFactor(double factor);
// Karaoke text back to its start state (the tick rebuilds the sung part from the position).
void ResetLyricPosition(std::int64_t bytePos);
// Fine tuning of the FINE_PITCH option on every channel (nothing when it is 0).
void SendFineTune(audio::Handle stream);

}  // namespace zv
