/*
 * Starts a loaded MIDI song and rebuilds the state of the sixteen channels at the place where it
 * is to go on. StartMidiPlayback chooses the position; jumpTo seeks, has ApplyMidiStateAt restore
 * the channels and then scales the tempo. ApplyMidiStateAt takes the last values before the
 * position from the stream's event list, lets the user's locks win and updates the mixer arrays.
 * USE_ZSE splits the way from there: the built-in synth gets events on the stream itself, the
 * external output a queued catch-up after which a playing song resumes.
 */
#include "midi_playback.h"

#include "channel_sends.h"
#include "../messages/log.h"
#include "midi_out.h"
#include "../state/options.h"
#include "../state/player_state.h"
#include "sound_remap.h"
#include "../transport/sync_procs.h"
#include "synth_effects.h"

#include "platform/audio/midi.h"

#include <cmath>
#include <vector>

namespace zv {

namespace {

void send(audio::Handle h, int ch, std::uint32_t type, int value) {
  audio::midiStreamEvent(h, ch, type, std::uint32_t(value));
}

// The last value of one event type per channel at or before `pos`, from one read of the list.
std::array<int, 16> valuesAt(audio::Handle h, std::uint32_t type, std::int64_t pos) {
  std::array<int, 16> values;
  // -1 means the channel had no such event or the list could not be read, which keeps 0 usable as
  // a real value.
  values.fill(-1);
  std::vector<audio::MidiEvent> events;
  if (!audio::midiStreamGetEvents(h, -1, type, events)) return values;
  for (const auto& e : events) {
    if (e.pos > pos) break;
    if (e.chan >= 0 && e.chan < 16) values[std::size_t(e.chan)] = int(e.param);
  }
  return values;
}

// The seek comes first because TEMPO_MIDI_SEEK reads the tempo in force on the stream, which
// follows the position.
void jumpTo(audio::Handle h, int ms) {
  const std::int64_t pos = audio::channelSeconds2Bytes(h, ms / 1000.0);
  audio::channelSetPosition(h, pos, audio::kPosByte);
  ResetLyricPosition(pos);
  ApplyMidiStateAt(pos, false);
  TEMPO_MIDI_SEEK();
}

}  // namespace

void SendFineTune(audio::Handle h) {
  const int fine = FINE_PITCH;
  if (fine == 0) return;
  // Maps -100..100 to 1..16383 around the centre 8192: 50 gives 4095 + 8192 = 12287.
  const int value = int(std::trunc(fine / 100.0 * 8191)) + 8192;
  for (int ch = 0; ch < 16; ++ch) send(h, ch, audio::kMidiEventFineTune, value);
}

void StartMidiPlayback() {
  const audio::Handle h = CurrentStream();
  LineBreakPending = false;
  ForceGsMode(h);
  if (ResumePositionMs > 0) {
    jumpTo(h, ResumePositionMs);
    // A resume position serves one start, and it wins over StartPositionMs, which is left
    // unchanged here.
    ResumePositionMs = 0;
  } else if (StartPositionMs > 0) {
    jumpTo(h, StartPositionMs);
  } else if (!FAST_START) {
    audio::channelSetPosition(h, 0, audio::kPosByte);
    if (USE_ZSE) {
      Set_Global_MidiReverbAndCho(h);
      if (ZSE_DRUMFX_MODE == 0) SetDrumsDry(h);
    }
  } else if (!StartPaused) {
    // The seek skips what comes before the first note, including set-up events, so
    // ApplyMidiStateAt has to bring the mixer and the output up to that point. The position is
    // read back so that both work from where the stream really is.
    audio::channelSetPosition(h, FirstNoteBytePos(h), audio::kPosByte);
    const std::int64_t pos = audio::channelGetPosition(h);
    LogInt64("Fast start pos", std::uint32_t(std::max<std::int64_t>(0, pos)));
    ResetLyricPosition(pos);
    ApplyMidiStateAt(pos, false);
    TEMPO_MIDI_SEEK();
    LogMsg("TEMPO_MIDI_SEEK");
  }
  LogMsg("METRONOME_ALIGN");
  METRONOME_ALIGN();
  LogMsg("ThreadKarReSync");
  ThreadKarReSync();
  LogMsg("APPLY_MIDI_VOLUMES");
  APPLY_MIDI_VOLUMES();
  if (!StartPaused) {
    LogMsg("BASS_ChannelPlay : BEFORE");
    // On the external output the song plays once its reset and start state are out.
    if (USE_ZSE) audio::channelPlay(h, false);
    else ResumeAfterMidiOut(h);
    LogMsg("BASS_ChannelPlay : AFTER");
  }
  if (CurrentSlotLoop) audio::channelFlags(h, audio::kSampleLoop, audio::kSampleLoop);
}

void APPLY_MIDI_VOLUMES() {
  const audio::Handle h = CurrentStream();
  for (int ch = 0; ch < 16; ++ch) {
    send(h, ch, audio::kMidiEventMixLevel, ChannelVolume[ch]);
    if (!USE_ZSE) SendChannelVolume(ch);
  }
}

void Set_Global_MidiReverbAndCho(audio::Handle h) {
  send(h, 0, audio::kMidiEventReverbTime, 1900);
  send(h, 0, audio::kMidiEventReverbDelay, 600);
  send(h, 0, audio::kMidiEventReverbLowCut, 7000);
  send(h, 0, audio::kMidiEventReverbHighCut, 167);
  send(h, 0, audio::kMidiEventChorusLevel, 150);
  send(h, 0, audio::kMidiEventChorusRate, 12);
  send(h, 0, audio::kMidiEventChorusDepth, 50);
  LogMsg("Set_Global_MidiReverbAndCho");
}

void SetDrumsDry(audio::Handle h) {
  ChannelReverb[9] = 0;
  ChannelChorus[9] = 0;
  send(h, 9, audio::kMidiEventReverb, 0);
  send(h, 9, audio::kMidiEventChorus, 0);
}

void ApplyMidiStateAt(std::int64_t pos, bool quick) {
  const audio::Handle h = CurrentStream();
  const bool external = !USE_ZSE;
  if (CurrentSong.tipo == mftMidi) {
    const auto programs = valuesAt(h, audio::kMidiEventProgram, pos);
    const auto banks = valuesAt(h, audio::kMidiEventBank, pos);
    const auto bankLsbs = valuesAt(h, audio::kMidiEventBankLsb, pos);
    const auto drums = valuesAt(h, audio::kMidiEventDrums, pos);
    const auto pans = valuesAt(h, audio::kMidiEventPan, pos);
    const auto reverbs = valuesAt(h, audio::kMidiEventReverb, pos);
    const auto choruses = valuesAt(h, audio::kMidiEventChorus, pos);
    const auto volumes = external ? valuesAt(h, audio::kMidiEventVolume, pos) : std::array<int, 16>{};
    for (int ch = 0; ch < 16; ++ch) {
      const auto i = std::size_t(ch);
      // Bank values count only together with a program: a channel with a bank but no program event
      // keeps its mixer program and bank.
      if (programs[i] >= 0) {
        if (ChannelProgramLock[ch]) {
          SendChannelProgram(ch);
        } else {
          ChannelProgram[ch] = std::uint8_t(programs[i]);
          if (banks[i] >= 0) ChannelBank[ch] = std::uint8_t(banks[i]);
          if (bankLsbs[i] >= 0) ChannelBankLSB[ch] = std::uint8_t(bankLsbs[i]);
          if (!external && USE_SOUND_REMAP) {
            const SoundRemapOut out = LookupSoundRemap(ChannelProgram[ch], ChannelBank[ch], ch == 9);
            ChannelProgram[ch] = out.PCG;
            ChannelBank[ch] = out.MSB;
            // The bank goes before the program because a program change picks its sound from the
            // bank in force.
            send(h, ch, audio::kMidiEventBank, out.MSB);
            send(h, ch, audio::kMidiEventProgram, out.PCG);
          }
          if (!external) ApplyAutoChannelEffect(h, ch);
        }
      }
      if (drums[i] > 0) DrumChannel = ch;
      if (pans[i] >= 0) {
        // A locked pan is sent again over the song's value; an unlocked one is just copied to the
        // mixer. Reverb and chorus below follow the same pattern.
        if (ChannelPanLock[ch] && external) SendChannelPan(ch);
        else if (ChannelPanLock[ch]) send(h, ch, audio::kMidiEventPan, ChannelPan[ch]);
        else ChannelPan[ch] = std::uint8_t(pans[i]);
      }
      if (reverbs[i] >= 0) {
        if (ChannelReverbLock[ch] && external) SendChannelReverb(ch);
        else if (ChannelReverbLock[ch]) send(h, ch, audio::kMidiEventReverb, ChannelReverb[ch]);
        else ChannelReverb[ch] = std::uint8_t(reverbs[i]);
      }
      if (choruses[i] >= 0) {
        if (ChannelChorusLock[ch] && external) SendChannelChorus(ch);
        else if (ChannelChorusLock[ch]) send(h, ch, audio::kMidiEventChorus, ChannelChorus[ch]);
        else ChannelChorus[ch] = std::uint8_t(choruses[i]);
      }
      if (external && volumes[i] >= 0) {
        ChannelFileVolume[ch] = std::uint8_t(volumes[i]);
        SendChannelVolume(ch);
      }
    }
  }
  if (external) {
    // An audio song has nothing for the output. The catch-up goes out in order; a playing song waits
    // for it and plays on after.
    if (CurrentSong.tipo != mftMidi) return;
    const bool playing = audio::channelIsActive(h) == audio::kPlaying;
    if (playing) audio::channelPause(h);
    SendQuequeMIDIEVENT(h, pos, quick);
    // SendQuequeMIDIEVENT may install the sync again, which raises resumeEpoch, so the resume must
    // be requested after it or it would be void.
    if (playing) ResumeAfterMidiOut(h);
    return;
  }
  SendFineTune(h);
  Set_Global_MidiReverbAndCho(h);
  // Comes last, so the dry drums override any reverb and chorus sent for channel index 9 above.
  if (ZSE_DRUMFX_MODE == 0) SetDrumsDry(h);
}

int GetMidiEventValueAt(audio::Handle h, std::uint32_t type, std::int64_t pos, int ch) {
  if (ch < 0 || ch > 15) return -1;
  return valuesAt(h, type, pos)[std::size_t(ch)];
}

std::uint32_t GetMidiFileTempo(audio::Handle h) {
  std::vector<audio::MidiEvent> events;
  if (audio::midiStreamGetEvents(h, -1, audio::kMidiEventTempo, events) && !events.empty() && events.front().param > 0)
    return events.front().param;
  return kDefaultMidiTempo;
}

std::int64_t FirstNoteBytePos(audio::Handle h) {
  std::vector<audio::MidiEvent> events;
  // 0 stands for a failed read and for a song without notes as well as for a first note at the
  // very start.
  if (!audio::midiStreamGetEvents(h, -1, audio::kMidiEventNote, events)) return 0;
  for (const auto& e : events)
    if ((e.param >> 8) > 0) return e.pos;  // the first note-on
  return 0;
}

namespace {
// The tempo in force scaled by `factor`, and the BPM shown for it.
void applyTempo(audio::Handle h, double fileTempo, double factor) {
  if (fileTempo <= 0 || factor <= 0) return;
  // Tempo is time per quarter note, so a faster song means a smaller number: 500,000 at factor
  // 1.25 becomes 400,000, shown as 150 BPM.
  const double played = fileTempo / factor;
  send(h, 0, audio::kMidiEventTempo, int(std::lround(played)));
  CurrentBpm = int(std::lround(60000000.0 / played));
}
}  // namespace

void ScaleTempoInForce(audio::Handle h) {
  const std::int64_t t = audio::midiStreamGetEvent(h, 0, audio::kMidiEventTempo);
  // Each call divides the tempo in force again, so it belongs once after a seek or a tempo event.
  if (t > 0) applyTempo(h, double(t), TempoFactor);
}

void TEMPO_MIDI_SEEK() { ScaleTempoInForce(CurrentStream()); }

void SetMidiTempoFactor(double factor) {
  if (factor <= 0) return;
  const audio::Handle h = CurrentStream();
  const std::int64_t t = audio::midiStreamGetEvent(h, 0, audio::kMidiEventTempo);
  const double old = TempoFactor;
  TempoFactor = factor;
  // The unscaled tempo is recovered from the one in force: 400,000 at the old factor 1.25 was
  // 500,000, and a new factor of 2 gives 250,000, shown as 240 BPM.
  if (t > 0) applyTempo(h, std::round(old * double(t)), factor);
}

void ResetLyricPosition(std::int64_t) {
  // The position passed in is not used: any start or jump gets the same empty state.
  SungText.clear();
  CurrentLineIndex = 0;
  LineBreakPending = false;
  LyricTimeOffset = 0.0;
}

}  // namespace zv
