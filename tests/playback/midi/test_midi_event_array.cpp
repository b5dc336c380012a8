// The global MIDI event array: stable sorting by position, index edges, and the capacity that refuses
// instead of cutting silently.
#include "playback/midi/midi_event_array.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

MFile2Events ev(std::uint32_t position, std::uint8_t tag) {
  MFile2Events e;
  e.Event = 0xFF;
  e.Data1 = tag;
  e.Position = position;
  return e;
}

std::vector<int> tags(const std::vector<MFile2Events>& events) {
  std::vector<int> out;
  for (const auto& e : events) out.push_back(e.Data1);
  return out;
}

TEST(SortMidiEvents, EqualPositionsKeepTheirOrderAndTheRangeIsInclusive) {
  // Two tracks one after the other, as the reader appends them: the lower track comes first at equal ticks.
  std::vector<MFile2Events> events{ev(0, 1), ev(480, 2), ev(960, 3), ev(0, 4), ev(480, 5), ev(0x80000000u, 6),
                                   ev(1, 7)};
  SortMidiEvents(events, 0, 5);
  EXPECT_EQ(tags(events), (std::vector<int>{1, 4, 2, 5, 3, 6, 7}));  // unsigned positions; entry 6 outside the range

  const auto sorted = tags(events);
  SortMidiEvents(events, 3, 3);
  SortMidiEvents(events, 5, 2);
  EXPECT_EQ(tags(events), sorted);
  SortMidiEvents(events, -5, 100);  // clipped to the array
  EXPECT_EQ(tags(events), (std::vector<int>{1, 4, 7, 2, 5, 3, 6}));
}

TEST(SortMidiEventArray, SortsTheGlobalArrayAndKeepsMessageBytes) {
  ClearMidiEventArray();
  const std::uint8_t lyric[] = {'l', 'a'};
  ASSERT_TRUE(AppendMidiEvent(0x90, 60, 100, {}, 480));
  ASSERT_TRUE(AppendMidiEvent(0xFF, 0x05, 0, lyric, 0));
  ASSERT_TRUE(AppendMidiEvent(0x90, 62, 100, {}, 0));
  SortMidiEventArray(0, MidiEventCount - 1);
  ASSERT_EQ(MidiEventCount, 3);
  EXPECT_EQ(MidiEvents[0].Msg, (std::vector<std::uint8_t>{'l', 'a'}));  // the lyric before the note at tick 0
  EXPECT_EQ(MidiEvents[1].Data1, 62);
  EXPECT_EQ(MidiEvents[2].Position, 480u);
  ClearMidiEventArray();
  EXPECT_EQ(MidiEventCount, 0);
}

TEST(AppendMidiEvent, RefusesPastTheCapacityAndReusesStaleEntries) {
  ClearMidiEventArray();
  const auto oldCapacity = MidiEventCapacity;
  MidiEventCapacity = 3;
  const std::uint8_t text[] = {'x', 'y', 'z'};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(AppendMidiEvent(0xFF, 0x01, 0, text, std::uint32_t(i)));
  EXPECT_FALSE(AppendMidiEvent(0x90, 60, 1, {}, 9));
  EXPECT_EQ(MidiEventCount, 3);
  EXPECT_EQ(MidiEvents.size(), 3u);

  // A new read starts at count 0 over the old entries: a reused entry drops its old message bytes.
  MidiEventCount = 0;
  EXPECT_TRUE(AppendMidiEvent(0x90, 60, 1, {}, 9));
  EXPECT_TRUE(MidiEvents[0].Msg.empty());
  EXPECT_EQ(MidiEvents[0].Event, 0x90);
  MidiEventCapacity = oldCapacity;
  ClearMidiEventArray();
}

}  // namespace
}  // namespace zv
