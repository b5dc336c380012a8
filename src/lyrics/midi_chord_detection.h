// Chord detection fed from a MIDI stream of the audio engine (its note events and time-signature
// marks), and the chord reader of song start that puts the result into the chord timeline.
#pragma once

#include "lyrics/chord_detector.h"
#include "platform/audio/audio.h"

#include <stdexcept>
#include <vector>

namespace zv {

class EChordDetectorBassError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The stream's ticks per quarter note (480 for 0 or less); raises EChordDetectorBassError when it
// cannot be read.
int GetStreamPPQN(audio::Handle handle);
// Every note-on of every track, and the time signatures (when the marks can be read).
void ReadStreamNoteOns(audio::Handle handle, TChordDetector& detector);
void ReadStreamTimeSignatures(audio::Handle handle, TChordDetector& detector);

std::vector<TChordEvent> DetectChordsFromStream(audio::Handle handle, const TChordDetectorOptions& options);
// Raises EChordDetectorBassError for the handle 0.
std::vector<TChordEvent> DetectChordsFromHandle(audio::Handle handle, const TChordDetectorOptions& options);
std::vector<TChordEvent> DetectStreamChords(audio::Handle handle);

// Empties ChordTimeline, then fills it with at most 4097 chords detected in the stream and returns how
// many; 0 for no stream or when detection fails.
int DetectMidiChords(audio::Handle stream);

}  // namespace zv
