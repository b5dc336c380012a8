// Karaoke lines in system-exclusive messages of a read MIDI file: the reader's passes over the event
// array, then the line breaks moved as song start moves them.
#include "fuzz_file.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/syncro_midi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  ClearLyricLines();
  if (ReadSyncroMidi(fuzz::writeInput(".mid", data, size)) > 0) CenterNewlineMarks();
  return 0;
}
