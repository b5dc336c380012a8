// Messages of the system-exclusive karaoke family (manufacturer bytes 00 20 24) for MIDI fixtures.
#pragma once

#include "smf_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

// The data of a message after F0, F7 included: 00 20 24, `b4`, `b5`, then the text.
inline std::vector<std::uint8_t> syncroMessage(std::uint8_t b4, std::uint8_t b5, const std::string& text = {}) {
  std::vector<std::uint8_t> m{0x00, 0x20, 0x24, b4, b5};
  m.insert(m.end(), text.begin(), text.end());
  m.push_back(0xF7);
  return m;
}
inline std::vector<std::uint8_t> syncroLine(const std::string& text) { return syncroMessage(0, 4, text); }
// Data byte 4 set: a name that is not also a chord time.
inline std::vector<std::uint8_t> syncroChordName(const std::string& name) { return syncroMessage(1, 1, name); }
inline std::vector<std::uint8_t> syncroLineEnd() { return syncroMessage(0, 8); }
inline std::vector<std::uint8_t> syncroChordTime() { return syncroMessage(0, 1); }

// A syllable end (1..126) or the rest of the line (127): control change 31 on channel 1.
inline SmfTrack& syllableEnd(SmfTrack& t, std::uint32_t tick, int value) { return t.control(tick, 0, 31, value); }

}  // namespace zv::test
