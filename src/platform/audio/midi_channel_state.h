// What every MIDI channel of a stream is set to: the value in force of each event type, as the
// file and injected events left it. The engine's own transpose and mix level survive resets.
#pragma once

#include "midi_events.h"

#include <array>
#include <cstdint>

namespace zv::audio {

struct MidiChannelState {
  int program = 0;
  int bank = 0;
  int bankLsb = 0;
  int pitch = 8192;
  int pitchRange = 2;
  int chanPressure = 0;
  int fineTune = 8192;
  int coarseTune = 64;
  bool drums = false;
  std::array<std::uint8_t, 128> cc{};
  // The engine's own, kept by resets and set positions.
  int transpose = 100;
  int mixLevel = 100;

  explicit MidiChannelState(int chan = 0) { reset(chan); }
  void reset(int chan);           // power-on state (transpose and mix level stay)
  void resetControllers();        // what "reset all controllers" resets
  void apply(std::uint32_t type, std::uint32_t param);
  // The value in force for an event type; -1 when the type has no such value.
  std::int64_t value(std::uint32_t type) const;
};

}  // namespace zv::audio
