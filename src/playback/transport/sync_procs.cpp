/*
 * Reacts to what the audio engine reports while a stream plays, and keeps the shared player state
 * in step with it. MIDI events update the per-channel tables, or are answered with the user's
 * locked value on the same stream. Beats form a chain: each firing computes bar and beat from
 * NextBeatTick, then arms the following tick, and METRONOME_ALIGN restarts the chain after a jump.
 * Ends and fades go through PostToGui and set CurrentSong before raising PlayNextRequested.
 */
#include "sync_procs.h"

#include "../gui/gui_thread.h"
#include "../messages/log.h"
#include "../services/media_services.h"
#include "../midi/midi_out.h"
#include "../midi/midi_playback.h"
#include "../state/options.h"
#include "../state/player_state.h"
#include "../state/run_mode.h"
#include "../services/shell_services.h"
#include "../state/song_markers.h"
#include "../midi/sound_remap.h"
#include "../midi/synth_effects.h"
#include "transport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace zv {

namespace {

void send(audio::Handle h, int ch, std::uint32_t type, int value) {
  audio::midiStreamEvent(h, ch, type, std::uint32_t(value));
}

// Sync data holds the channel in bits 16-23 and the parameter in bits 0-15: 0x00090026 is channel
// 9, parameter 38. ControlEventSyncProc also reads the event type from bits 24-31.
int eventChannel(std::uint32_t data) { return int((data >> 16) & 0xff); }
int eventParam(std::uint32_t data) { return int(data & 0xffff); }

bool chainStops() { return NextSongIsStop || WAIT_ALWAYS; }

// A beat of 0 ticks (an odd time signature) would fire at the same tick for ever: no beat sync then.
void armBeatSync(audio::Handle h) {
  if (TicksPerBeat <= 0) {
    BeatSyncHandle = 0;
    return;
  }
  // The sync fires once, so BeatSyncProc has to arm the next tick itself.
  const std::uint32_t type = audio::kSyncMidiTick | audio::kSyncOneTime | (USE_ZSE ? audio::kSyncMixTime : 0u);
  BeatSyncHandle = audio::channelSetSync(h, type, std::uint64_t(NextBeatTick.load()), BeatSyncProc);
}

}  // namespace

void EndSyncProc(audio::Handle, audio::Handle channel, std::uint32_t) {
  // A looping slot restarts its channel and returns before anything is posted, so EndOfSong is not
  // reached.
  if (CurrentSlotLoop) {
    audio::channelPlay(channel, true);
    return;
  }
  // The channel is compared inside the posted call, because the current stream can change before
  // the GUI thread gets to it.
  PostToGui([channel] {
    // A stream still ending in the other slot no longer speaks for the current song; a video's end
    // comes from its picture, while it has one.
    if (channel != CurrentStream() || (CurrentSong.tipo == mftVideo && VideoPicturePlays)) return;
    EndOfSong(QStringLiteral("End Sync"));
  });
}

bool EndOfSong(const QString& logLine) {
  // These steps happen even when the result is false. The remote line goes out before CurrentSong
  // is replaced.
  PlaybackEnded = true;
  Shell().ResetInterface(chainStops());
  if (HostedMode) Shell().SendRemoteLine(RemoteSongId + "|finish");
  if (NextSongIsStop || SaveWindowOpen || FadeRunning || WAIT_ALWAYS) return false;
  CurrentSong = NextSong;
  PlayNextRequested = true;
  LogMsg(logLine);
  return true;
}

// Finishes what FadeOutAndNext began. With FadeStopMode off and a mode other than pnFadeOut, the
// next song was already started there, so nothing is left to do here.
void SlideSyncProc(audio::Handle, audio::Handle channel, std::uint32_t) {
  FadeRunning = false;
  PostToGui([channel] {
    if (FadeStopMode) {
      audio::channelStop(channel);
      audio::channelStop(TrackStreams[15]);
      // The stream that faded may no longer be the current one; the interface then stays as it is.
      if (channel == CurrentStream()) {
        PlaybackEnded = true;
        Shell().ResetInterface(false);
        LogMsg("End Sync Slide mode STOP");
        if (CurrentSong.tipo == mftVideo) {
          Media().VideoStop();
          VideoEndArmed = false;
        }
      }
      if (BackgroundMusicOn) BackgroundPlayRequested = true;
    } else if (PLAYNEXT_MODE == pnFadeOut) {
      // NextSong is taken again here, so a choice changed during the fade still counts.
      CurrentSong = NextSong;
      if (CurrentSong.tipo == mftVideo) VideoEndArmed = false;
      PlayNextRequested = true;
      LogMsg("End Sync Slide mode fadeOut");
    }
  });
}

void METRONOME_ALIGN() {
  const audio::Handle h = CurrentStream();
  NextBeatTick = 0;
  BarNumber = 0;
  BeatInBar = 1;
  // The old sync goes first; otherwise two chains would run and both would advance NextBeatTick.
  audio::channelRemoveSync(h, BeatSyncHandle);
  const int perBeat = TicksPerBeat;
  if (perBeat <= 0) return;
  const std::int64_t tick = std::max<std::int64_t>(0, audio::channelGetPosition(h, audio::kPosMidiTick));
  // Rounds up to a beat: with 120 ticks per beat, tick 250 gives 369 / 120 = 3, so 360, while tick
  // 240 stays 240.
  NextBeatTick = (tick + perBeat - 1) / perBeat * perBeat;
  armBeatSync(h);
}

void BeatSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t) {
  const int perBeat = TicksPerBeat, beats = BeatsPerBar;
  // Works from the tick the sync was armed for, not from the stream's position, so a late call
  // does not shift the count.
  const std::int64_t tick = NextBeatTick;
  if (perBeat > 0 && beats > 0) {
    // Bars count from 0 and beats from 1: with 120 ticks per beat and 4 beats, tick 600 is bar 1,
    // beat 2.
    BarNumber = int(tick / (std::int64_t(perBeat) * beats));
    int beat = int((tick % (std::int64_t(perBeat) * beats)) / perBeat);
    BeatInBar = beat < beats ? beat + 1 : 1;
  } else {
    BarNumber = 0;
  }
  audio::channelRemoveSync(channel, sync);
  if (perBeat <= 0) return;
  // The next beat is armed before the marker jump is looked at, so the early return below does not
  // break the chain.
  NextBeatTick = tick + perBeat;
  armBeatSync(channel);

  // PendingMarkerJump is the marker index plus 1, and 0 means none. The jump waits for the first
  // beat of a bar and is cleared before the range check, so an index outside the table is dropped.
  if (BeatInBar == 1 && PendingMarkerJump > 0) {
    const int index = PendingMarkerJump - 1;
    PendingMarkerJump = 0;
    if (index >= 0 && index < SongMarkerCount) {
      const int ms = SongMarkers[std::size_t(index)].Position;
      PostToGui([ms] { SeekToMs(ms, true); });
    }
    return;  // the jump's beat plays no click
  }
  if (MetronomeOn) {
    const int note = BeatInBar == 1 ? 34 : 33;
    // Scales to the MIDI range: a MAIN_VOLUME of 100 gives 127, and 50 gives 63.
    const int velocity = int(std::trunc(MAIN_VOLUME * 1.27));
    // The stream event packs velocity in the high byte and note in the low one: 63 and 33 make
    // 16161. On the external output, 0x99 is a note-on for channel 10.
    if (USE_ZSE) send(PlayerStreams[2], 0, audio::kMidiEventNote, velocity * 256 + note);
    else MidiOutSendShort(0x99, std::uint8_t(note), std::uint8_t(velocity));
  }
}

void ApplyTimeSignatureText(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(\\d+)/(\\d{1,2})"));
  const QString sig = text.section(' ', 0, 0);
  const auto m = form.match(sig);
  const int beats = m.hasMatch() ? m.captured(1).toInt() : 0;
  const int unit = m.hasMatch() ? m.captured(2).toInt() : 0;
  // A number too large for int converts to 0 and ends here too, as does the empty text
  // TimeSigSyncProc passes when the mark cannot be fetched.
  if (beats <= 0 || unit <= 0) {
    TimeSignatureText.set(QStringLiteral("N/D"));
    BeatsPerBar = 4;
    BeatUnit = 4;
    return;
  }
  TimeSignatureText.set(sig);
  BeatsPerBar = beats;
  BeatUnit = unit;
}

void TimeSigSyncProc(audio::Handle, audio::Handle channel, std::uint32_t markIndex) {
  audio::MidiMark mark;
  if (audio::midiStreamGetMark(channel, audio::kMidiMarkTimeSig, markIndex, mark)) {
    ApplyTimeSignatureText(QString::fromLatin1(mark.text.c_str()));
  } else {
    ApplyTimeSignatureText(QString());
  }
}

void NoteEventSyncProc(audio::Handle, audio::Handle channel, std::uint32_t data) {
  if (channel != CurrentStream()) return;
  const int velocity = (data >> 8) & 0xff;
  // Velocity 0 is a note-off, so the value of the last struck note stays.
  if (velocity > 0) ChannelNoteVelocity[std::size_t(eventChannel(data))] = std::uint8_t(velocity);
}

void ProgramEventSyncProc(audio::Handle, audio::Handle h, std::uint32_t data) {
  const int ch = eventChannel(data);
  if (ch < 0 || ch > 15) return;
  const int program = int(data & 0xff);
  // A locked channel gets its stored bank and program sent back over the file's change. Bank goes
  // before program, since a MIDI bank takes effect with the next program change.
  if (ChannelProgramLock[ch]) {
    send(h, ch, audio::kMidiEventBank, ChannelBank[ch]);
    send(h, ch, audio::kMidiEventProgram, ChannelProgram[ch]);
  } else if (USE_ZSE && USE_SOUND_REMAP) {
    const SoundRemapOut out = ch == 9 ? LookupSoundRemap(program, 0, true) : LookupSoundRemap(program, ChannelBank[ch], false);
    ChannelProgram[ch] = out.PCG;
    ChannelBank[ch] = out.MSB;
    send(h, ch, audio::kMidiEventBank, out.MSB);
    send(h, ch, audio::kMidiEventProgram, out.PCG);
  } else {
    ChannelProgram[ch] = std::uint8_t(program);
  }
  ApplyAutoChannelEffect(h, ch);
}

// Every tempo change of the file is played scaled by the user's tempo factor.
void TempoEventSyncProc(audio::Handle, audio::Handle h, std::uint32_t) { ScaleTempoInForce(h); }

// For pan, reverb and chorus, a locked channel answers the file's event with the stored value, and
// an unlocked one records the file's value. A locked bank is just ignored here, because
// ProgramEventSyncProc sends it with the program.
void ControlEventSyncProc(audio::Handle, audio::Handle h, std::uint32_t data) {
  const int ch = eventChannel(data), v = eventParam(data);
  if (ch < 0 || ch > 15) return;
  switch ((data >> 24) & 0xff) {
    case audio::kMidiEventDrums:
      DrumChannel = ch;
      break;
    case audio::kMidiEventBank:
      if (!ChannelProgramLock[ch]) ChannelBank[ch] = std::uint8_t(v);
      break;
    case audio::kMidiEventVolume:
      ChannelFileVolume[ch] = std::uint8_t(v);
      break;
    case audio::kMidiEventPan:
      if (ChannelPanLock[ch]) send(h, ch, audio::kMidiEventPan, ChannelPan[ch]);
      else ChannelPan[ch] = std::uint8_t(v);
      break;
    case audio::kMidiEventReverb:
      // This case comes before the lock: drum reverb is forced to 0 and ChannelReverb keeps its
      // value.
      if (USE_ZSE && ch == 9 && ZSE_DRUMFX_MODE == 0) send(h, ch, audio::kMidiEventReverb, 0);
      else if (ChannelReverbLock[ch]) send(h, ch, audio::kMidiEventReverb, ChannelReverb[ch]);
      else ChannelReverb[ch] = std::uint8_t(v);
      break;
    case audio::kMidiEventChorus:
      if (USE_ZSE && ch == 9 && ZSE_DRUMFX_MODE == 0) send(h, ch, audio::kMidiEventChorus, 0);
      else if (ChannelChorusLock[ch]) send(h, ch, audio::kMidiEventChorus, ChannelChorus[ch]);
      else ChannelChorus[ch] = std::uint8_t(v);
      break;
    case audio::kMidiEventSystem: {
      static const char* const names[] = {"", "reset GM:", "reset GM2:", "reset XG:", "reset GS:"};
      if (v >= 1 && v <= 4) LogMsg(names[v]);
      SendFineTune(h);
      break;
    }
    case audio::kMidiEventBankLsb:
      if (!ChannelProgramLock[ch]) ChannelBankLSB[ch] = std::uint8_t(v);
      break;
    default:
      break;
  }
}

bool MidiSystemFilter(audio::Handle stream, int, audio::MidiEvent& event, bool) {
  // True lets an event through. A system event is dropped even without USE_ZSE, when ForceGsMode
  // sends nothing.
  if (event.type != audio::kMidiEventSystem) return true;
  ForceGsMode(stream);
  return false;
}

void ForceGsMode(audio::Handle stream) {
  if (USE_ZSE) send(stream, 0, audio::kMidiEventSystem, audio::kMidiSystemGs);
}

namespace {
// The one pending re-sync. A child of the application, so that the exit takes it along.
QPointer<QTimer>& karReSyncTimer() {
  // QPointer turns null when the application deletes the timer, so CancelKarReSync then finds
  // nothing to stop.
  static QPointer<QTimer> timer;
  return timer;
}
}  // namespace

void ThreadKarReSync() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // A QTimer must be started from the thread it lives in, so a call from another thread is posted
  // on.
  if (QThread::currentThread() != app->thread()) {
    PostToGui([] { ThreadKarReSync(); });
    return;
  }
  QPointer<QTimer>& timer = karReSyncTimer();
  if (!timer) {
    timer = new QTimer(app);
    timer->setSingleShot(true);
    // The position is read when the timer fires, not when it was requested.
    QObject::connect(timer, &QTimer::timeout, [] { ResetLyricPosition(audio::channelGetPosition(CurrentStream())); });
  }
  timer->start(1000);
}

void CancelKarReSync() {
  if (QTimer* timer = karReSyncTimer()) timer->stop();
}

}  // namespace zv
