// Karaoke lines in system-exclusive messages of a read MIDI file: the reader's passes over the event
// array, then the line breaks moved as song start moves them.
// Measured 1,612 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the comparison
// hooks of the event array's passes (16%) and the clear of the display lines (8%).
#include "fuzz_file.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/syncro_midi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  ClearLyricLines();
  if (ReadSyncroMidi(fuzz::writeInput(".mid", data, size)) > 0) CenterNewlineMarks();
  return 0;
}
