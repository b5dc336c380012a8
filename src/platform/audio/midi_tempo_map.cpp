// Tick and frame conversions; see midi_tempo_map.h.
#include "midi_tempo_map.h"

#include "audio.h"

#include <algorithm>

namespace zv::audio {

MidiTempoMap::MidiTempoMap(int ppqn) : ppqn_(ppqn > 0 ? ppqn : 480) {
  denominator_ = MidiTimeNum(1000000) * ppqn_;
  segments_.push_back({0, kDefaultTempo, 0});
}

void MidiTempoMap::add(std::int64_t tick, std::uint32_t tempo) {
  if (tempo == 0) return;  // no tempo at all: the player ignores it too
  Segment& last = segments_.back();
  // Only the last segment's tempo changes here; its `num` still holds, since it depends on earlier
  // tempos alone.
  if (tick <= last.tick) {
    last.tempo = tempo;
    return;
  }
  segments_.push_back({tick, tempo, advance(last.num, tick - last.tick, last.tempo)});
}

MidiTimeNum MidiTempoMap::advance(MidiTimeNum from, std::int64_t ticks, std::uint32_t tempo) {
  // At 480 ticks per quarter note and tempo 500000, 480 ticks add 480 * 500000 * 44100, which over
  // 480,000,000 is 22,050 frames.
  return from + MidiTimeNum(ticks) * tempo * kSampleRate;
}

std::size_t MidiTempoMap::segmentFor(std::int64_t tick) const {
  auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                             [](std::int64_t t, const Segment& s) { return t < s.tick; });
  // A negative tick gets segment 0, and numAt then extrapolates backwards from it.
  return it == segments_.begin() ? 0 : std::size_t(it - segments_.begin() - 1);
}

MidiTimeNum MidiTempoMap::numAt(std::int64_t tick) const {
  const Segment& s = segments_[segmentFor(tick)];
  return advance(s.num, tick - s.tick, s.tempo);
}

std::uint32_t MidiTempoMap::tempoAt(std::int64_t tick) const { return segments_[segmentFor(tick)].tempo; }

std::int64_t MidiTempoMap::roundFrames(MidiTimeNum num) const {
  MidiTimeNum q = (num + denominator_ / 2) / denominator_;
  // Division truncates towards zero, so an inexact negative quotient is stepped down to a floor:
  // -0.75 frames plus a half truncates to 0, then becomes -1.
  if (num + denominator_ / 2 < 0 && (num + denominator_ / 2) % denominator_ != 0) --q;
  return std::int64_t(q);
}

std::int64_t MidiTempoMap::tickAtFrame(std::int64_t frame) const {
  if (frame <= 0) return 0;
  // The segment holding the frame, then the tick inside it; rounding is settled by checking.
  auto it = std::upper_bound(segments_.begin() + 1, segments_.end(), frame,
                             [this](std::int64_t f, const Segment& seg) { return f < roundFrames(seg.num); });
  const Segment& s = *(it - 1);
  // Never zero, since add refuses tempo 0.
  const MidiTimeNum perTick = MidiTimeNum(s.tempo) * kSampleRate;
  MidiTimeNum over = MidiTimeNum(frame) * denominator_ - s.num;
  // Exact division misses frames that were rounded down: with the defaults tick 9 lies at
  // 413.4375, so frame 413, yet 413 / 45.9375 gives 8; the last loop then steps to 9.
  std::int64_t tick = s.tick + std::int64_t(over > 0 ? over / perTick : 0);
  while (tick > s.tick && frameAt(tick) > frame) --tick;
  while (frameAt(tick + 1) <= frame) ++tick;
  return tick;
}

}  // namespace zv::audio
