// The sung part of one lyric line at any moment, counted in characters with a fraction, so that a
// painted highlight can glide through each syllable between the 100 ms ticks instead of jumping.
// It follows the walk of the tick's sung text over the timed lyrics (an entry holding LF starts the
// next line; the walk stops at the first entry not yet reached).
#pragma once

#include "playback/state/player_state.h"

#include <cstdint>
#include <vector>

namespace zv {

class TLyricWipe {
public:
  // A syllable whose next entry is further away, or the last one, takes this long to light.
  static constexpr double kMaxWipeMs = 1000;

  // The syllables of display line `line` in `lyrics`.
  void Build(const std::vector<AUDIO_MARK>& lyrics, int line);
  int Line() const { return line_; }
  bool Empty() const { return syllables_.empty(); }
  // Characters of the line sung at `timeMs`: the syllables passed before it, the last of them lit by
  // the share of its time that has gone by. 0 before the line starts.
  double SungCharsAt(double timeMs) const;

private:
  struct Syllable {
    double pos;         // ms
    double reachedMax;  // the walk passes this entry once the time is above every earlier pos, this one included
    double nextPos;     // pos of the entry after it, or -1
    int start, length;  // in characters of the line
  };
  int line_ = -1;
  std::vector<Syllable> syllables_;
};

}  // namespace zv
