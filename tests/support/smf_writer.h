// A tiny Standard MIDI File writer for test fixtures: events are added at absolute ticks in any
// order and written sorted (equal ticks keep the order they were added in).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zv::test {

class SmfTrack {
public:
  SmfTrack& raw(std::uint32_t tick, std::vector<std::uint8_t> bytes);
  SmfTrack& noteOn(std::uint32_t tick, int ch, int key, int velocity = 100);
  SmfTrack& noteOff(std::uint32_t tick, int ch, int key);
  SmfTrack& note(std::uint32_t tick, std::uint32_t length, int ch, int key, int velocity = 100);
  SmfTrack& control(std::uint32_t tick, int ch, int number, int value);
  SmfTrack& program(std::uint32_t tick, int ch, int program);
  SmfTrack& pitchBend(std::uint32_t tick, int ch, int value);
  SmfTrack& tempo(std::uint32_t tick, std::uint32_t microsPerQuarter);
  SmfTrack& meta(std::uint32_t tick, int type, const std::string& text);
  SmfTrack& timeSignature(std::uint32_t tick, int numerator, int denominatorPower);
  SmfTrack& sysex(std::uint32_t tick, std::vector<std::uint8_t> bodyWithF7);
  // The track's end-of-track tick (default: its last event).
  SmfTrack& end(std::uint32_t tick);
  // No end-of-track event at all, as some tools write.
  SmfTrack& withoutEnd();

  // The MTrk chunk.
  std::vector<std::uint8_t> chunk() const;

private:
  struct Ev {
    std::uint32_t tick;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Ev> events_;
  std::uint32_t end_ = 0;
  bool hasEnd_ = true;
};

std::vector<std::uint8_t> smfFile(int format, int ppqn, const std::vector<SmfTrack>& tracks);
void writeSmf(const std::string& path, int format, int ppqn, const std::vector<SmfTrack>& tracks);

}  // namespace zv::test
