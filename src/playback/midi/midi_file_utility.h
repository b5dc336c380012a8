// The one shared MIDI file object and the melody notes of one channel of a MIDI file (the karaoke
// editor's note view).
#pragma once

#include "playback/midi/midi_file2.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

inline std::unique_ptr<TMidiFile2> MidiFileObj;

void CreateMidiFileObject();
void FreeMidiFileObject();

struct TMidiNoteMark {
  std::uint32_t StartMs = 0;
  std::uint32_t DurationMs = 0;
  std::uint8_t Pitch = 0;
};

// The notes of channel 1..16 of the file in the order they end (all tracks merged in time); a note-on of
// velocity 0 ends a note like a note-off, notes still sounding at the end are left out. Empty for another
// channel or a file that cannot be read. Reads the file into MidiEvents through MidiFileObj.
std::vector<TMidiNoteMark> GetMidiNoteMarks(const QString& FileName, std::int32_t Channel);

}  // namespace zv
