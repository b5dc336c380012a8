// The tempo map of a MIDI song: exact conversions between ticks and frames at 44,100 Hz.
// Times are kept as numerators over 1e6 * PPQN so that long songs with many tempo changes do not drift.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::audio {

using MidiTimeNum = __int128;  // frames * (1e6 * ppqn)

class MidiTempoMap {
public:
  static constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

  explicit MidiTempoMap(int ppqn = 480);
  // Tempo changes must come in tick order; a second change at one tick replaces the first; 0 is ignored.
  void add(std::int64_t tick, std::uint32_t tempo);

  int ppqn() const { return ppqn_; }
  MidiTimeNum denominator() const { return denominator_; }
  MidiTimeNum numAt(std::int64_t tick) const;
  std::int64_t frameAt(std::int64_t tick) const { return roundFrames(numAt(tick)); }
  std::int64_t tickAtFrame(std::int64_t frame) const;  // the last tick whose frame is at or before
  std::uint32_t tempoAt(std::int64_t tick) const;      // the tempo in force from that tick on

  std::int64_t roundFrames(MidiTimeNum num) const;
  // The frame numerator `ticks` after a point of known numerator, at `tempo`.
  static MidiTimeNum advance(MidiTimeNum from, std::int64_t ticks, std::uint32_t tempo);

private:
  struct Segment {
    std::int64_t tick;
    std::uint32_t tempo;
    MidiTimeNum num;
  };
  std::size_t segmentFor(std::int64_t tick) const;

  int ppqn_;
  MidiTimeNum denominator_;
  std::vector<Segment> segments_;
};

}  // namespace zv::audio
