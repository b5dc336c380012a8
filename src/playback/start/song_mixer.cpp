#include "playback/start/song_mixer.h"

#include "platform/audio/midi.h"
#include "playback/midi/channel_sends.h"
#include "playback/midi/instrument_names.h"
#include "playback/players/multitrack_mixer.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"

namespace zv {

namespace {

// A locked value goes to the built-in synth as an event, or to the external output as its control change.
void sendLocked(int channel, std::uint8_t lock, std::uint8_t value, std::uint32_t event) {
  if (!lock) return;
  if (USE_ZSE) {
    audio::midiStreamEvent(CurrentStream(), channel, event, value);
  } else if (event == audio::kMidiEventPan) {
    SendChannelPan(channel);
  } else if (event == audio::kMidiEventReverb) {
    SendChannelReverb(channel);
  } else if (event == audio::kMidiEventChorus) {
    SendChannelChorus(channel);
  }
}

// Output 0 is the main device; 1..4 the routed outputs, whose pan mode 0 keeps both sides.
bool outputKeepsOwnPan(int output) {
  if (output <= 0 || output > 4) return true;
  const TOutRoutingArray routing = AudioRouting ? AudioRouting->GetAudioRouting() : AUDIO_OUTPUTS;
  return routing[std::size_t(output - 1)].PanMode == 0;
}

}  // namespace

void ApplySongMixerSettings() {
  Shell().SetSongVolumeControl(SongVolume);
  Shell().SetSecondTrackVolumeControl(CompanionVolume);
  Shell().SetStartPointField(StartPositionMs);

  const bool midi = CurrentSong.tipo == mftMidi;
  const bool package = CurrentSong.tipo == mftZMT;
  // The routing centres a track on a routed output that keeps both sides; its own pan goes on after.
  if (AudioRouting) AudioRouting->ApplySongAudioRouting();
  for (int ch = 0; ch < 16; ++ch) {
    const auto i = std::size_t(ch);
    if (midi) {
      if (ChannelProgramLock[i]) SendChannelProgram(ch);
      sendLocked(ch, ChannelPanLock[i], ChannelPan[i], audio::kMidiEventPan);
      sendLocked(ch, ChannelReverbLock[i], ChannelReverb[i], audio::kMidiEventReverb);
      sendLocked(ch, ChannelChorusLock[i], ChannelChorus[i], audio::kMidiEventChorus);
      if (!USE_ZSE) SendChannelVolume(ch);
    } else if (package && METROAUDIO_MODE == 0 && outputKeepsOwnPan(ChannelOutput[i])) {
      SetTrackPan(ch);
    }
  }
  for (int ch = 0; ch < 16; ++ch) {
    const auto i = std::size_t(ch);
    if (ChannelProgramLock[i])
      Shell().SetInstrumentCaption(ch, PatchNames[std::size_t(ChannelProgram[i]) * 256 + ChannelBank[i]]);
  }
}

}  // namespace zv
