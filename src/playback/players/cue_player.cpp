/*
 * Plays NextSong on its own stream, CueStream, and keeps the point found by listening in
 * ResumePositionMs. CueStart replaces whatever stream was open; the other functions work on that
 * one and take a zero handle to mean that nothing is loaded. The cue point is in milliseconds
 * while the stream works in seconds and bytes, so moveToMs and CuePositionMs convert between them.
 */
#include "playback/players/cue_player.h"

#include "platform/audio/midi.h"
#include "playback/messages/log.h"
#include "playback/midi/sound_banks.h"
#include "playback/start/video_soundtrack.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

std::string localPath(const QString& file) { return QFile::encodeName(file).toStdString(); }

audio::Handle openCueStream(const MEDIA_FILE& song) {
  switch (song.tipo) {
    case mftMidi:
      WaitForSoundBanks();
      return audio::midiStreamCreateFile(localPath(song.filename),
                                         audio::kStreamAutoFree | (MIDI_FX ? audio::kMidiDecayEnd : audio::kMidiNoFx));
    case mftAudio:
    case mftVideo: {
      // A video's sound comes as the video song's own soundtrack does (the file streams refuse video
      // containers; an AAC track is taken into memory).
      const audio::Handle source = song.tipo == mftVideo
                                       ? OpenVideoSoundStream(song.filename)
                                       : audio::streamCreateFile(localPath(song.filename), audio::kStreamDecode);
      if (!source) return 0;
      // The source only decodes; the tempo stream is what plays. With kFxFreeSource it frees the
      // source along with itself, so the source is freed by hand only when the tempo stream could
      // not be made.
      const audio::Handle tempo = audio::tempoCreate(source, audio::kFxFreeSource);
      if (!tempo) audio::streamFree(source);
      return tempo;
    }
    default:
      return 0;  // no sound to listen to
  }
}

double lengthMs(audio::Handle h) {
  const double s = audio::channelBytes2Seconds(h, audio::channelGetLength(h));
  // A zero or negative length, as from a failed query, becomes 0.
  return s > 0 ? s * 1000.0 : 0.0;
}

void moveToMs(audio::Handle h, double ms) {
  audio::channelSetPosition(h, audio::channelSeconds2Bytes(h, ms / 1000.0), audio::kPosByte | audio::kPosScan);
}

}  // namespace

QString CueTimeText(int ms) {
  // For 83456 ms: 1 minute, 83 - 60 = 23 seconds and a rest of 456, so "01:23:456".
  const int minutes = ms / 60000;
  return QString::asprintf("%.2d:%.2d:%.3d", minutes, ms / 1000 - minutes * 60, ms % 1000);
}

int CuePositionMs() {
  if (!CueStream) return 0;
  return int(std::trunc(StreamPositionSec(CueStream) * 1000.0));
}

void CueStart(int StartMs) {
  CueStop();
  CueStream = openCueStream(NextSong);
  if (!CueStream) return;
  if (AudioRouting) AudioRouting->ApplyChannelRouting(CueStream, CUE_OUT);
  // 255 means the song has no key override.
  if (NextSong.OvTone != 255) SetCueKeyShift(NextSong.OvTone);
  audio::channelPlay(CueStream, false);
  if (StartMs > 0) moveToMs(CueStream, StartMs);
}

void CueStop() {
  if (CueStream) audio::streamFree(CueStream);
  CueStream = 0;
}

int CueTogglePause() {
  switch (audio::channelIsActive(CueStream)) {
    case audio::kStopped:
      CueStart(0);
      break;
    case audio::kPlaying:
      audio::channelPause(CueStream);
      break;
    case audio::kPaused:
      audio::channelPlay(CueStream, false);
      break;
    default:
      break;
  }
  return audio::channelIsActive(CueStream);
}

QString CueMarkPoint(bool Reset) {
  // Cleared first, so the early return below leaves no old cue point behind.
  ResumePositionMs = 0;
  if (Reset || !CueStream || audio::channelIsActive(CueStream) == audio::kStopped) return kNoCueText;
  ResumePositionMs = CuePositionMs();
  return CueTimeText(ResumePositionMs);
}

void CueSkip(int Seconds) {
  if (!CueStream || audio::channelIsActive(CueStream) == audio::kStopped) return;
  const double length = lengthMs(CueStream) / 1000.0;
  double target = StreamPositionSec(CueStream) + Seconds;
  if (target < 0) target = 0;
  // At 55 s of a 60 s song, a skip of 10 gives 65 and so 59.9. A length under 0.1 s would make
  // this negative, which std::max turns into 0.
  if (target >= length) target = length - 0.1;
  moveToMs(CueStream, std::max(0.0, target) * 1000.0);
}

void CueGotoPoint() {
  if (!CueStream || ResumePositionMs <= 0) return;
  // Moves before it plays, so a paused stream goes on from the cue point and not from where it was
  // paused.
  moveToMs(CueStream, ResumePositionMs);
  if (audio::channelIsActive(CueStream) != audio::kPlaying) audio::channelPlay(CueStream, false);
}

QString CueStepPoint(int StepMs) {
  if (!CueStream) {
    ResumePositionMs = 0;
    return kNoCueText;
  }
  // A zero step only reports the point, and must leave here because m divides below.
  if (StepMs == 0) return ResumePositionMs > 0 ? CueTimeText(ResumePositionMs) : kNoCueText;
  const int m = std::abs(StepMs);
  const int point = ResumePositionMs;
  int target = 0;
  if (StepMs > 0) {
    // From 1250 with a step of 500: (2 + 1) * 500 = 1500. With -500, 1250 goes to 2 * 500 = 1000,
    // and 1000, already a multiple, to 500.
    target = (point / m + 1) * m;
  } else {
    target = point % m != 0 ? point / m * m : point - m;
  }
  target = std::clamp(target, 0, int(std::trunc(lengthMs(CueStream))));
  ResumePositionMs = target;
  // Stepping back to 0 clears the cue point and leaves the stream where it is.
  if (target <= 0) {
    ResumePositionMs = 0;
    return kNoCueText;
  }
  moveToMs(CueStream, target);
  return CueTimeText(target);
}

}  // namespace zv
