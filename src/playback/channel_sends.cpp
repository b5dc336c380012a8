/*
 * Sends a channel's bank and program to the current stream. The two bank events go first because a
 * program change picks from the bank already selected. A program above 127, the highest MIDI
 * number, sends nothing at all.
 */
#include "playback/channel_sends.h"

#include "platform/audio/midi.h"
#include "playback/options.h"
#include "playback/player_state.h"
#include "playback/synth_effects.h"

namespace zv {

void SendChannelProgram(int channel) {
  if (channel < 0 || channel > 15 || !USE_ZSE) return;
  const auto ch = std::size_t(channel);
  const audio::Handle stream = CurrentStream();
  if (!stream || ChannelProgram[ch] > 127) return;
  audio::midiStreamEvent(stream, channel, audio::kMidiEventBank, ChannelBank[ch]);
  audio::midiStreamEvent(stream, channel, audio::kMidiEventBankLsb, ChannelBankLSB[ch]);
  audio::midiStreamEvent(stream, channel, audio::kMidiEventProgram, ChannelProgram[ch]);
  ApplyAutoChannelEffect(stream, channel);
}

void SendChannelVolume(int /*channel*/) {}

}  // namespace zv
