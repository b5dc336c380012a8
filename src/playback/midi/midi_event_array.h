// The events of the MIDI file being examined, in one global array that the MIDI file reader fills and
// the lyric readers, the song import and the karaoke editor read, sort and copy from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zv {

// One MIDI event as the reader stores it and the writer takes it.
struct MFile2Events {
  std::uint8_t Event = 0;  // status: 80..EF channel messages, F0/F7 SysEx, F1..FE system, FF meta
  std::uint8_t Data1 = 0;  // first data byte; the type of a meta event
  std::uint8_t Data2 = 0;  // second data byte (0 when the message has fewer)
  std::vector<std::uint8_t> Msg;  // data of a meta or SysEx event (SysEx: the bytes after the length)
  std::uint32_t Position = 0;     // absolute tick from the start of the event's track
};

// The array grows with the file instead of cutting it: a cut array written back would lose the end of a
// user's song. Past MidiEventCapacity the append fails and the reader reports the file as unreadable.
// Entries at and above MidiEventCount are stale. GUI thread only.
inline std::vector<MFile2Events> MidiEvents;
inline std::int32_t MidiEventCount = 0;
inline std::int32_t MidiEventCapacity = 4'000'000;

// Copies the event into entry MidiEventCount and counts it; false (nothing stored) when the array is full.
bool AppendMidiEvent(std::uint8_t Event, std::uint8_t Data1, std::uint8_t Data2, std::span<const std::uint8_t> Msg,
                     std::uint32_t Position);

// Empties the array (count 0, every entry released).
void ClearMidiEventArray();

// Stable sort by Position of the entries Lo..Hi (inclusive) of MidiEvents, or of a caller's array;
// indexes outside the array are clipped to it, and Lo >= Hi changes nothing.
void SortMidiEventArray(std::int32_t Lo, std::int32_t Hi);
void SortMidiEvents(std::vector<MFile2Events>& Events, std::int32_t Lo, std::int32_t Hi);

}  // namespace zv
