#include "metronome.h"

#include "../transport/audio_routing.h"
#include "../midi/midi_out.h"
#include "../state/options.h"
#include "../state/player_state.h"
#include "../midi/sound_banks.h"
#include "../transport/transport.h"

#include "platform/audio/midi.h"

namespace zv {

namespace {

// On the pattern's own tempo event at the start of every loop, inside the mix: the tempo of the current
// MetronomeBpm takes its place there, so a change starts exactly at the loop's first click.
void loopTempoSync(audio::Handle, audio::Handle channel, std::uint32_t) {
  MetronomeTempoChanged = false;
  audio::midiStreamEvent(channel, 0, audio::kMidiEventTempo, MetronomeTempo(MetronomeBpm));
}

void freeClickStream() {
  if (!MetronomeStream) return;
  for (auto& slot : PlayerStreams)
    if (slot == MetronomeStream) slot = 0;
  audio::streamFree(MetronomeStream);
  MetronomeStream = 0;
}

void changeTempo(int delta) {
  const unsigned bpm = MetronomeBpm;
  if (delta < 0 && bpm > kMetronomeMinBpm) MetronomeBpm = bpm - 2;
  if (delta > 0 && bpm <= kMetronomeMaxBpm - 1) MetronomeBpm = bpm + 2;
  MetronomeTempoChanged = true;
}

}  // namespace

std::uint32_t MetronomeTempo(unsigned bpm) { return bpm ? std::uint32_t(15000000u / bpm) : 0u; }

std::vector<audio::MidiEvent> MetronomeClickPattern(unsigned bpm) {
  const auto ev = [](std::uint32_t type, std::uint32_t param, int chan, std::int64_t tick) {
    audio::MidiEvent e;
    e.type = type;
    e.param = param;
    e.chan = chan;
    e.tick = tick;
    return e;
  };
  return {ev(audio::kMidiEventTempo, MetronomeTempo(bpm), 0, 0), ev(audio::kMidiEventProgram, 0, 9, 0),
          ev(audio::kMidiEventNote, 33 + 127 * 256, 9, 0), ev(audio::kMidiEventNote, 0 + 100 * 256, 9, 100),
          ev(audio::kMidiEventEnd, 0, 0, 400)};
}

void StartMetronome() {
  stop();
  StopMetronome();
  audio::Handle& slot = PlayerStreams[std::size_t(CurrentPlayerSlot)];
  if (slot) audio::streamFree(slot);
  slot = 0;
  MetronomeTempoChanged = false;
  WaitForSoundBanks();
  const audio::Handle h =
      audio::midiStreamCreateEvents(MetronomeClickPattern(MetronomeBpm), kMetronomePpqn, audio::kSampleLoop);
  if (!h) return;
  MetronomeStream = h;
  slot = h;
  audio::channelFlags(h, audio::kSampleLoop, audio::kSampleLoop);
  if (!USE_ZSE) {
    // No bank is loaded for the external output: the click goes out there, and only there.
    audio::midiStreamSetFonts(h, {});
    InstallMidiOutSync(h);
  }
  audio::channelSetSync(h, audio::kSyncMidiEvent | audio::kSyncMixTime, audio::kMidiEventTempo, loopTempoSync);
  if (AudioRouting) AudioRouting->ApplyMasterAudioRouting();
  audio::channelPlay(h, true);
}

void StopMetronome() {
  if (!MetronomeStream) return;
  if (MidiOutForwardsFrom(MetronomeStream)) SetMidiOutForwarding(MetronomeStream, false);
  freeClickStream();
}

void MetronomeSlower() { changeTempo(-1); }
void MetronomeFaster() { changeTempo(+1); }

}  // namespace zv
