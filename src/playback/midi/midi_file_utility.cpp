// The shared MIDI file object and melody-note extraction; see midi_file_utility.h.
#include "playback/midi/midi_file_utility.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zv {

void CreateMidiFileObject() { MidiFileObj = std::make_unique<TMidiFile2>(); }

void FreeMidiFileObject() { MidiFileObj.reset(); }

std::vector<TMidiNoteMark> GetMidiNoteMarks(const QString& FileName, std::int32_t Channel) {
  std::vector<TMidiNoteMark> marks;
  if (Channel < 1 || Channel > 16) return marks;
  ClearMidiEventArray();
  if (!MidiFileObj) CreateMidiFileObject();
  TMidiFile2& file = *MidiFileObj;
  if (!file.ReadFromFile(FileName)) return marks;
  // A format 0 file holds one track that is already in time order; the tracks of other formats are
  // stored one after another, so pairing note starts with ends below needs the sort.
  if (MidiEventCount > 1 && file.Format() != 0) SortMidiEventArray(0, MidiEventCount - 1);

  auto ms = [&](std::uint32_t tick) {
    return std::uint32_t(std::min<std::uint64_t>(file.Tick2TimePos(tick), std::numeric_limits<std::uint32_t>::max()));
  };
  // Start time of the sounding note per key, -1 for none; 64 bits keep -1 apart from any 32-bit
  // time.
  std::array<std::int64_t, 128> start;
  start.fill(-1);
  const std::uint8_t channel = std::uint8_t(Channel - 1);
  for (std::int32_t i = 0; i < MidiEventCount; ++i) {
    const MFile2Events& e = MidiEvents[std::size_t(i)];
    const std::uint8_t kind = e.Event & 0xF0;
    if ((kind != 0x80 && kind != 0x90) || (e.Event & 0x0F) != channel) continue;
    const std::uint8_t key = e.Data1 & 0x7F;
    if (kind == 0x90 && e.Data2 > 0) {
      // A repeated note-on moves the start: on at 100, on at 300 and off at 500 ms give one mark
      // at 300 lasting 200.
      start[key] = ms(e.Position);
    } else if (start[key] >= 0) {
      const auto begin = std::uint32_t(start[key]);
      const std::uint32_t end = ms(e.Position);
      marks.push_back({begin, end > begin ? end - begin : 0, key});
      start[key] = -1;
    }
  }
  return marks;
}

}  // namespace zv
