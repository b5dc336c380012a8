/*
 * Sends the mixer's per-channel arrays out as MIDI messages, with USE_ZSE read at each call to
 * choose the target. A program goes to either target, while pan, reverb, chorus and volume pass
 * one shared check and are dropped when USE_ZSE is on. No state is kept here: what goes out is
 * what the arrays hold at the call.
 */
#include "playback/midi/channel_sends.h"

#include "platform/audio/midi.h"
#include "playback/midi/midi_out.h"
#include "playback/midi/synth_effects.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

namespace zv {

namespace {

bool externalChannel(int channel) { return channel >= 0 && channel <= 15 && !USE_ZSE; }

// The channel is ORed into the status byte (channel 9 gives 0xB9), so callers must have checked it
// for 0..15.
void sendControl(int channel, int number, int value) {
  MidiOutSendShort(std::uint8_t(0xB0 | channel), std::uint8_t(number), std::uint8_t(value));
}

}  // namespace

void SendChannelProgram(int channel) {
  if (channel < 0 || channel > 15) return;
  const auto ch = std::size_t(channel);
  // Above 127 is no MIDI program number, so the bank is not sent either.
  if (ChannelProgram[ch] > 127) return;
  if (!USE_ZSE) {
    // Both bank halves go first, since a MIDI instrument applies a bank select at the next program
    // change.
    sendControl(channel, 0, ChannelBank[ch]);
    sendControl(channel, 32, ChannelBankLSB[ch]);
    MidiOutSendShort(std::uint8_t(0xC0 | channel), ChannelProgram[ch], 0);
    return;
  }
  const audio::Handle stream = CurrentStream();
  if (!stream) return;
  audio::midiStreamEvent(stream, channel, audio::kMidiEventBank, ChannelBank[ch]);
  audio::midiStreamEvent(stream, channel, audio::kMidiEventBankLsb, ChannelBankLSB[ch]);
  audio::midiStreamEvent(stream, channel, audio::kMidiEventProgram, ChannelProgram[ch]);
  ApplyAutoChannelEffect(stream, channel);
}

void SendChannelPan(int channel) {
  if (externalChannel(channel)) sendControl(channel, 10, ChannelPan[std::size_t(channel)]);
}

void SendChannelReverb(int channel) {
  if (externalChannel(channel)) sendControl(channel, 91, ChannelReverb[std::size_t(channel)]);
}

void SendChannelChorus(int channel) {
  if (externalChannel(channel)) sendControl(channel, 93, ChannelChorus[std::size_t(channel)]);
}

void SendChannelVolume(int channel) {
  if (externalChannel(channel)) sendControl(channel, 7, MidiOutVolume(channel, ChannelFileVolume[std::size_t(channel)]));
}

}  // namespace zv
