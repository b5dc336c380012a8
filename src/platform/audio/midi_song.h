// The content of a MIDI stream, built once: the merged, time-ordered event timeline, the marks by
// type, the tempo map and the length. Built from a read MIDI file or from a list of events.
#pragma once

#include "audio.h"
#include "midi_events.h"
#include "midi_tempo_map.h"
#include "smf_reader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zv::audio {

struct MidiSongItem {
  enum Kind : std::uint8_t { Event, Mark, SysEx };
  std::int64_t tick = 0;
  std::uint32_t param = 0;  // event parameter, mark index (in its type's list) or SysEx index
  std::uint16_t track = 0;
  Kind kind = Event;
  std::uint8_t type = 0;    // event type or mark type
  std::uint8_t chan = 0;
};

struct MidiSong {
  int ppqn = 480;
  int trackCount = 0;
  std::vector<MidiSongItem> items;  // by tick; equal ticks keep track then file order
  std::array<std::vector<MidiMark>, kMidiMarkTypeCount> marks;
  std::vector<std::vector<std::uint8_t>> sysex;  // payloads without F0 and the final F7
  MidiTempoMap tempo;
  std::int64_t lengthTick = 0;

  std::int64_t bytePos(std::int64_t tick) const { return tempo.frameAt(tick) * kFrameBytes; }
  MidiEvent eventOf(const MidiSongItem& item) const;

};

// Events past this tick are dropped: a broken delta time would otherwise make a song of centuries.
inline constexpr std::int64_t kMidiMaxTick = std::int64_t(1) << 31;

MidiSong midiSongFromFile(const smf::File& file);
// `events` in any order; an end event gives the length, else the last event does.
MidiSong midiSongFromEvents(const MidiEvent* events, std::size_t count, int ppqn);

}  // namespace zv::audio
