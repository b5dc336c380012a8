// The global MIDI event array; see midi_event_array.h.
#include "playback/midi/midi_event_array.h"

#include <algorithm>

namespace zv {

bool AppendMidiEvent(std::uint8_t Event, std::uint8_t Data1, std::uint8_t Data2, std::span<const std::uint8_t> Msg,
                     std::uint32_t Position) {
  if (MidiEventCount < 0) MidiEventCount = 0;
  if (MidiEventCount >= MidiEventCapacity) return false;
  const auto at = std::size_t(MidiEventCount);
  // Grows only when the entry does not exist yet. After the count was set back to 0, old entries
  // are overwritten in place, which is why every field is assigned below.
  if (MidiEvents.size() <= at) MidiEvents.resize(at + 1);
  MFile2Events& e = MidiEvents[at];
  e.Event = Event;
  e.Data1 = Data1;
  e.Data2 = Data2;
  e.Msg.assign(Msg.begin(), Msg.end());
  e.Position = Position;
  ++MidiEventCount;
  return true;
}

void ClearMidiEventArray() {
  MidiEvents.clear();
  MidiEventCount = 0;
}

void SortMidiEvents(std::vector<MFile2Events>& Events, std::int32_t Lo, std::int32_t Hi) {
  Lo = std::max(Lo, 0);
  // The bound is worked out in 64 bits. An empty array gives -1, so the next check returns.
  Hi = std::min<std::int64_t>(Hi, std::int64_t(Events.size()) - 1);
  if (Lo >= Hi) return;
  // Stable, so events at one tick keep their order; the + 1 makes Hi inclusive.
  std::stable_sort(Events.begin() + Lo, Events.begin() + Hi + 1,
                   [](const MFile2Events& a, const MFile2Events& b) { return a.Position < b.Position; });
}

void SortMidiEventArray(std::int32_t Lo, std::int32_t Hi) { SortMidiEvents(MidiEvents, Lo, Hi); }

}  // namespace zv
