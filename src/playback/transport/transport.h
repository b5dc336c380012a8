// Transport of the current song, whatever its kind: play and pause, stop, jumps, key, volume,
// tempo, and the fade from one song into the next. GUI thread.
#pragma once

#include "platform/audio/audio.h"

namespace zv {

// A stream's position in seconds (0 for none or on error); the current player stream's.
double StreamPositionSec(audio::Handle stream);
double CurrentPositionSec();
// The current song's length in seconds: the stream's own, to the frame, for the kinds the player's streams
// carry (SongLengthSec is its whole seconds); SongLengthSec for the others.
double CurrentLengthSec();

int PlayPauseSong();  // the new activity of the current stream
void stop();
void SeekToMs(int ms, bool quick);
void SeekBySeconds(int seconds);
void SeekToPercent(bool quick, float percent);
void SetKeyShift(int semitones);
void SetCueKeyShift(int semitones);
void SetSongVolume(float percent);
void SetTempoFactor(double factor);
void FadeOutAndNext();

// The current song's kinds that the player's streams carry.
bool CurrentIsStreamKind();

}  // namespace zv
