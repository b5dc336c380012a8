/*
 * Drives the current song, choosing by CurrentSong.tipo between the audio streams, the external
 * MIDI output and the media services. A song can have a companion stream, and a package has
 * further tracks; pause, seek, tempo and volume go to them as well as to the main stream. Jumps
 * clear the lyric and chord cursors first, then move the streams, then place lyrics from the
 * position reached. FadeOutAndNext starts a fade that SlideSyncProc completes, with FadeStopMode
 * telling it whether to stop.
 */
#include "transport.h"

#include "../midi/channel_sends.h"
#include "../messages/log.h"
#include "../services/media_services.h"
#include "../midi/midi_out.h"
#include "../midi/midi_playback.h"
#include "../state/options.h"
#include "../state/player_state.h"
#include "../services/lyrics_services.h"
#include "../services/shell_services.h"
#include "../start/song_start.h"
#include "sync_procs.h"

#include "platform/audio/midi.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// The current song sounds on the external MIDI output.
bool externalMidi() { return !USE_ZSE && CurrentSong.tipo == mftMidi; }

// The companion sits in slot 15. The result 0 while it is inactive lets callers test and use it in
// one step.
audio::Handle companion() { return CompanionActive ? TrackStreams[15] : 0; }

// The package tracks that follow the main stream: entries 0 .. TrackCount-2.
template <class Fn>
void forEachTrack(Fn fn) {
  // TrackCount includes the main stream: a count of 4 visits entries 0, 1 and 2. The limit of 15
  // keeps the companion's slot out.
  for (int k = 0; k <= TrackCount - 2 && k < 15; ++k)
    if (TrackStreams[std::size_t(k)]) fn(k, TrackStreams[std::size_t(k)]);
}

void resetCursors() {
  NextSyllableCursor = 0;
  NextChordCursor = 0;
  CurrentChordIndex = -1;
}

std::int64_t bytesAt(audio::Handle h, double seconds) { return audio::channelSeconds2Bytes(h, std::max(0.0, seconds)); }

// The main stream to `seconds` (scan), the companion to the same time.
void seekMainAndCompanion(double seconds) {
  const audio::Handle main = CurrentStream();
  // Each stream converts the seconds itself, since the same time can be a different byte offset in
  // the companion.
  audio::channelSetPosition(main, bytesAt(main, seconds), audio::kPosByte | audio::kPosScan);
  if (const audio::Handle c = companion())
    audio::channelSetPosition(c, bytesAt(c, seconds), audio::kPosByte | audio::kPosScan);
}

void seekPackage(double seconds) {
  // One byte offset, computed from the main stream, serves every track, so the tracks must share
  // its sample format.
  const std::int64_t pos = bytesAt(CurrentStream(), seconds);
  audio::channelSetPosition(CurrentStream(), pos, audio::kPosByte | audio::kPosScan);
  forEachTrack([&](int, audio::Handle h) { audio::channelSetPosition(h, pos, audio::kPosByte | audio::kPosScan); });
}

// After a jump of a MIDI or audio song: lyrics, channel state and beats from the new position.
void afterJump(bool quick) {
  // The position is read back after the seek, so lyrics and channel state follow where the stream
  // really is.
  const std::int64_t pos = audio::channelGetPosition(CurrentStream());
  ResetLyricPosition(pos);
  ApplyMidiStateAt(pos, quick);
  if (CurrentSong.tipo == mftMidi) {
    TEMPO_MIDI_SEEK();
    // The armed beat still belongs to the old position and has to be aligned again.
    METRONOME_ALIGN();
    ThreadKarReSync();
  }
}

// A jump of the player's own kinds: MIDI and audio (with the companion), video, packages.
void jumpTo(double seconds, bool quick) {
  switch (CurrentSong.tipo) {
    case mftMidi:
    case mftAudio:
      seekMainAndCompanion(seconds);
      afterJump(quick);
      break;
    case mftVideo:
      // The video position counts ten-millionths of a second: 1.5 s is 15000000.
      Media().VideoSeek(std::int64_t(seconds * 10000000.0));
      break;
    case mftZMT:
      seekPackage(seconds);
      ResetLyricPosition(audio::channelGetPosition(CurrentStream()));
      break;
    default:
      break;
  }
}

}  // namespace

double StreamPositionSec(audio::Handle stream) {
  // A negative result, as on an error, becomes 0.
  const double s = audio::channelGetPositionSeconds(stream);
  return s > 0 ? s : 0.0;
}

double CurrentPositionSec() { return StreamPositionSec(CurrentStream()); }

double CurrentLengthSec() {
  if (!CurrentIsStreamKind()) return SongLengthSec;
  const audio::Handle h = CurrentStream();
  const double s = audio::channelBytes2Seconds(h, audio::channelGetLength(h));
  return s > 0 ? s : 0.0;
}

bool CurrentIsStreamKind() {
  const auto t = CurrentSong.tipo;
  return t == mftMidi || t == mftAudio || t == mftZMT;
}

// Decides by the stream's real activity, not by a stored flag. A stopped song is started again
// from its file name, while a paused one resumes in place together with its companion or tracks.
int PlayPauseSong() {
  const audio::Handle main = CurrentStream();
  switch (audio::channelIsActive(main)) {
    case audio::kStopped:
      START_SONG(0, CurrentSong.filename, true, false, false);
      break;
    case audio::kPlaying:
      audio::channelPause(main);
      if (const audio::Handle c = companion()) audio::channelPause(c);
      if (CurrentSong.tipo == mftZMT) forEachTrack([](int, audio::Handle h) { audio::channelPause(h); });
      if (externalMidi()) SetMidiOutForwarding(main, true);
      break;
    case audio::kPaused:
      audio::channelPlay(main, false);
      if (const audio::Handle c = companion()) audio::channelPlay(c, false);
      if (CurrentSong.tipo == mftZMT) forEachTrack([](int, audio::Handle h) { audio::channelPlay(h, false); });
      break;
    default:
      break;
  }
  // The current stream is asked for again, because START_SONG may have changed it.
  return audio::channelIsActive(CurrentStream());
}

void stop() {
  LogMsg("procedure stop");
  // A pending re-sync would otherwise reset the lyrics after the stop.
  CancelKarReSync();
  SyllableTimes.clear();
  const bool external = externalMidi();
  if (external) SetMidiOutForwarding(CurrentStream(), false);
  audio::channelStop(CurrentStream());
  // Slot 15 is stopped directly, whatever CompanionActive says, because forEachTrack does not
  // reach it.
  audio::channelStop(TrackStreams[15]);
  audio::channelStop(CueStream);
  forEachTrack([](int, audio::Handle h) { audio::channelStop(h); });
  if (Media().YoutubeWindowExists()) Media().YoutubeStop();
  Media().VideoStop();
  // The notes are silenced after the stream has stopped, so none it started is left hanging on the
  // external output.
  if (external) {
    MidiOutPause(25);
    MidiOutAllOff();
  }
  if (CurrentSong.tipo == mftPdf) Shell().ClosePdfSheet();
  LogMsg("procedure stop done");
}

void SeekToMs(int ms, bool quick) {
  resetCursors();
  // CDG graphics are built up packet by packet, so the picture at a new position has to be drawn
  // again from the start. SeekBySeconds does this for backward jumps alone.
  if (CurrentSong.KarType == ktCDG) Lyrics().CdgResetAndRewind();
  if (IsYoutubeKind(CurrentSong.tipo)) {
    // Whole seconds here: 12900 ms becomes 12.
    Media().YoutubeSeekTo(ms / 1000);
  } else {
    jumpTo(ms / 1000.0, quick);
  }
}

void SeekBySeconds(int delta) {
  const auto kind = CurrentSong.tipo;
  if (IsYoutubeKind(kind)) {
    Media().YoutubeSeekBy(delta);
    return;
  }
  if (kind != mftMidi && kind != mftAudio && kind != mftVideo && kind != mftZMT) return;
  resetCursors();
  const double factor = TempoFactor;
  SetTempoFactor(1.0);  // the jump is measured in the song's own time
  // At 4 s, a delta of -10 gives 0 rather than a negative time.
  const double target = std::max(0.0, CurrentPositionSec() + delta);
  if (CurrentSong.KarType == ktCDG && delta < 0) Lyrics().CdgResetAndRewind();
  if (kind == mftZMT) {
    seekPackage(target);
  } else if (companion()) {
    seekMainAndCompanion(target);
  } else if (kind != mftVideo) {
    // Without a companion the stream is set by byte position alone, without the scan flag of the
    // other seeks.
    audio::channelSetPosition(CurrentStream(), bytesAt(CurrentStream(), target), audio::kPosByte);
  }
  // The user's tempo comes back before lyrics and beats are placed. For a video both
  // SetTempoFactor calls do nothing.
  SetTempoFactor(factor);
  if (kind == mftVideo) Media().VideoSeek(std::int64_t(target * 10000000.0));
  ResetLyricPosition(audio::channelGetPosition(CurrentStream()));
  if (kind == mftMidi) {
    ApplyMidiStateAt(audio::channelGetPosition(CurrentStream()), true);
    METRONOME_ALIGN();
  }
}

void SeekToPercent(bool quick, float percent) {
  resetCursors();
  if (CurrentSong.KarType == ktCDG) Lyrics().CdgResetAndRewind();
  if (IsYoutubeKind(CurrentSong.tipo)) {
    Media().YoutubeSeekPercent(percent);
  } else {
    // 25 percent of a 200 s song is 50 s.
    jumpTo(CurrentLengthSec() * double(percent) / 100.0, quick);
  }
}

void SetKeyShift(int semitones) {
  // FINE_PITCH is in hundredths of a semitone: a shift of -2 with 25 gives -1.75.
  const float fine = FINE_PITCH / 100.0f;
  const float pitch = float(semitones) + fine;
  const auto setPitch = [pitch](audio::Handle h) {
    if (h) audio::channelSetAttribute(h, audio::Attrib::TempoPitch, pitch);
  };
  switch (CurrentSong.tipo) {
    case mftAudio:
    case mftVideo:
      setPitch(CurrentStream());
      break;
    case mftZMT:
      if (!TrackKeyLock[0]) setPitch(CurrentStream());
      forEachTrack([&](int k, audio::Handle h) {
        // Lock 0 belongs to the main stream, so track k uses entry k + 1.
        if (!TrackKeyLock[std::size_t(k + 1)]) setPitch(h);
      });
      break;
    case mftMidi: {
      const audio::Handle h = CurrentStream();
      if (!USE_ZSE) MidiOutNotesOff();
      // Transpose events are centred on 100, so -3 is sent as 97. Drum channels are left out,
      // because there a key selects an instrument and not a pitch.
      for (int ch = 0; ch < 16; ++ch)
        if (ch != 9 && ch != DrumChannel) audio::midiStreamEvent(h, ch, audio::kMidiEventTranspose, std::uint32_t(semitones + 100));
      SendFineTune(h);
      break;
    }
    default:
      break;
  }
  // Runs for every kind, so an audio companion follows the key of a MIDI song as well.
  setPitch(companion());
}

// The cue stream carries the next song, so the kind is taken from NextSong.
void SetCueKeyShift(int semitones) {
  const float fine = FINE_PITCH / 100.0f;
  if (!CueStream) return;
  switch (NextSong.tipo) {
    case mftAudio:
    case mftVideo:
      audio::channelSetAttribute(CueStream, audio::Attrib::TempoPitch, fine + float(semitones));
      break;
    case mftMidi:
      for (int ch = 0; ch < 16; ++ch)
        if (ch != 9) audio::midiStreamEvent(CueStream, ch, audio::kMidiEventTranspose, std::uint32_t(semitones + 100));
      SendFineTune(CueStream);
      break;
    default:
      break;
  }
}

void SetSongVolume(float percent) {
  const float main = MAIN_VOLUME / 100.0f;
  const auto kind = CurrentSong.tipo;
  if (IsYoutubeKind(kind)) {
    Media().YoutubeVolumeSet(int(percent / 100.0f * float(MAIN_VOLUME)));
  } else if (kind == mftZMT) {
    // The percentages multiply: 80 with MAIN_VOLUME 50 and ChannelVolume 50 gives 0.2.
    audio::channelSetAttribute(CurrentStream(), audio::Attrib::Volume, percent / 100.0f * main * ChannelVolume[0] / 100.0f);
    forEachTrack([&](int k, audio::Handle h) {
      audio::channelSetAttribute(h, audio::Attrib::Volume,
                                 ChannelVolume[std::size_t(k + 1)] / 100.0f * main * percent / 100.0f);
    });
  } else {
    audio::channelSetAttribute(CurrentStream(), audio::Attrib::Volume, percent / 100.0f * main);
  }
  // The companion follows MAIN_VOLUME and its own CompanionVolume, not `percent`.
  if (const audio::Handle c = companion()) audio::channelSetAttribute(c, audio::Attrib::Volume, CompanionVolume / 100.0f * main);
  SongVolume = int(percent);
  if (externalMidi())
    for (int ch = 0; ch < 16; ++ch) SendChannelVolume(ch);
}

void SetTempoFactor(double factor) {
  // The attribute is a change in percent: factor 1.25 gives 25, and 0.9 gives -10. Kinds without a
  // case below leave TempoFactor unchanged.
  const float percent = float((factor - 1.0) * 100.0);
  switch (CurrentSong.tipo) {
    case mftAudio:
      audio::channelSetAttribute(CurrentStream(), audio::Attrib::Tempo, percent);
      if (const audio::Handle c = companion()) audio::channelSetAttribute(c, audio::Attrib::Tempo, percent);
      TempoFactor = factor;
      break;
    case mftZMT:
      audio::channelSetAttribute(CurrentStream(), audio::Attrib::Tempo, percent);
      forEachTrack([&](int, audio::Handle h) { audio::channelSetAttribute(h, audio::Attrib::Tempo, percent); });
      TempoFactor = factor;
      break;
    case mftMidi:
      SetMidiTempoFactor(factor);
      break;
    default:
      break;
  }
}

void FadeOutAndNext() {
  // Cleared first, so that an earlier fade to a stop does not decide how this one ends.
  FadeStopMode = false;
  const auto kind = CurrentSong.tipo;
  if (!USE_ZSE && (kind == mftMidi || NextSong.tipo == mftMidi)) {
    Shell().NormalStart();  // the output has one song's channels: no fade across two
    return;
  }
  if (kind == mftPdf || kind == mftImg || IsYoutubeKind(kind) || kind == mftnone || kind == mftZMT || NextSong.tipo == mftZMT) {
    Shell().NormalStart();
    return;
  }
  const audio::Handle main = CurrentStream();
  // Without this, a stream reaching its end during the fade would run EndSyncProc and reset the
  // interface once more.
  audio::channelRemoveSync(main, EndSyncHandle);
  // Keeps the mode a valid index into FadeOutTimes.
  const int mode = std::clamp<int>(PLAYNEXT_MODE, 0, 4);
  if (audio::channelSlideAttribute(main, audio::Attrib::Volume, 0.0f, FadeOutTimes[std::size_t(mode)])) FadeRunning = true;
  if (const audio::Handle c = companion()) audio::channelSlideAttribute(c, audio::Attrib::Volume, 0.0f, FadeOutTimes[std::size_t(mode)]);
  Shell().ResetInterface(false);
  if (NextSongIsStop || SaveWindowOpen) {
    FadeStopMode = true;
    return;
  }
  CurrentSong = NextSong;
  // With pnFadeOut the next song waits for SlideSyncProc. In the other modes it starts now, while
  // the old stream is still fading.
  if (mode != pnFadeOut) {
    PlaybackEnded = true;
    START_SONG(1, QString(), false, true, false);
  }
}

}  // namespace zv
