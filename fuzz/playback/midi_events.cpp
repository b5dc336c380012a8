// The MIDI event array built from a read file: the reader the lyric readers, the song import and the
// karaoke editor use, then the sort and the tempo map's conversions over what it read.
// Measured 2,736 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by ASan's checks
// of the event array's buffers (15%) and LeakSanitizer's scans.
#include "fuzz_file.h"
#include "playback/midi/midi_file2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  TMidiFile2 file;
  if (!file.ReadFromFile(fuzz::writeInput(".mid", data, size))) {
    if (MidiEventCount != 0) __builtin_trap();  // a failed read leaves no events
    return 0;
  }
  SortMidiEventArray(0, MidiEventCount - 1);
  for (std::int32_t i = 1; i < MidiEventCount; ++i)
    if (MidiEvents[std::size_t(i)].Position < MidiEvents[std::size_t(i - 1)].Position) __builtin_trap();
  const std::uint64_t end = MidiEventCount ? MidiEvents[std::size_t(MidiEventCount - 1)].Position : 0;
  for (std::uint64_t tick : {std::uint64_t(0), end / 2, end, end + 1000}) file.Time2TickPos(file.Tick2TimePos(tick));
  for (std::int32_t i = -1; i <= file.TempoCount(); ++i) file.GetTempo(i);
  for (std::int32_t i = -1; i <= file.TrackCount(); ++i) file.GetTrack(i);
  return 0;
}
