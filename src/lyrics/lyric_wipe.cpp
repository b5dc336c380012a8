#include "lyric_wipe.h"

#include <algorithm>

namespace zv {

namespace {
constexpr std::size_t kLookAhead = 4;
}  // namespace

void TLyricWipe::Build(const std::vector<AUDIO_MARK>& lyrics, int line) {
  line_ = line;
  syllables_.clear();
  int current = 0, chars = 0;
  double reached = -1;
  for (std::size_t e = 0; e < lyrics.size(); ++e) {
    const AUDIO_MARK& mark = lyrics[e];
    QString text = mark.text;
    if (text.contains(QLatin1Char('\n'))) {
      ++current;
      chars = 0;
      text.remove(QLatin1Char('\n'));
    }
    if (current > line) break;
    reached = std::max(reached, double(mark.pos));
    if (current < line) continue;
    text.remove(QLatin1Char('\r'));  // the display lines carry no break characters
    if (text.isEmpty()) continue;      // breaks and filler entries light nothing
    // A break entry often shares the syllable's time: the syllable lasts until the next later entry.
    double next = -1;
    for (std::size_t n = e + 1; n < lyrics.size() && n <= e + kLookAhead; ++n)
      if (lyrics[n].pos > mark.pos) {
        next = double(lyrics[n].pos);
        break;
      }
    syllables_.push_back({double(mark.pos), reached, next, chars, int(text.size())});
    chars += int(text.size());
  }
}

double TLyricWipe::SungCharsAt(double timeMs) const {
  if (syllables_.empty()) return 0;
  // reachedMax only grows, so the passed syllables are a prefix.
  const auto passed = std::partition_point(syllables_.begin(), syllables_.end(),
                                           [timeMs](const Syllable& s) { return s.reachedMax < timeMs; });
  if (passed == syllables_.begin()) return 0;
  const Syllable& last = *(passed - 1);
  double span = last.nextPos > last.pos ? last.nextPos - last.pos : kMaxWipeMs;
  span = std::min(span, kMaxWipeMs);
  const double share = std::clamp((timeMs - last.pos) / span, 0.0, 1.0);
  return last.start + share * last.length;
}

}  // namespace zv
