#include "lyrics/lyric_queries.h"

#include "playback/state/player_state.h"

#include <algorithm>
#include <cstdint>

namespace zv {
namespace {

// The wait for a distance in ms, scaled to the playing tempo.
int scaledWait(std::int64_t distance) {
  if (distance < 1000 || distance > 120000) return 1;
  double tempo = TempoFactor.load();
  if (!(tempo > 0.0)) tempo = 1.0;
  return int(double(distance) / tempo);
}

// Walks `cursor` over the times passed at timeMs; `timeAt(i)` for i in [0, count).
template <typename TimeAt>
int advanceWait(int& cursor, int count, std::int64_t timeMs, TimeAt timeAt) {
  int result = 0;
  if (cursor < 0) cursor = 0;
  while (cursor < count - 1 && timeMs > std::int64_t(timeAt(cursor))) {
    result = scaledWait(std::int64_t(timeAt(cursor + 1)) - timeMs);
    ++cursor;
  }
  return result;
}

// QString::contains costs a call per entry; this loop is what the tick pays for most.
bool holdsLineFeed(const QString& text) {
  const QChar* c = text.constData();
  for (const QChar* end = c + text.size(); c != end; ++c)
    if (*c == u'\n') return true;
  return false;
}

}  // namespace

QString GetSungTextAt(int timeMs) {
  CurrentLineIndex = 0;
  // First find where the current line starts, then build only its text: the tick calls this every
  // 100 ms over songs of thousands of syllables.
  std::size_t lineStart = 0, end = 0;
  const std::size_t n = SyncLyrics.size();
  const std::int64_t t = timeMs;
  for (; end < n && std::int64_t(SyncLyrics[end].pos) < t; ++end) {
    if (holdsLineFeed(SyncLyrics[end].text)) {
      ++CurrentLineIndex;
      lineStart = end;
    }
  }
  QString sung;
  for (std::size_t i = lineStart; i < end; ++i) {
    const QString& text = SyncLyrics[i].text;
    if (i == lineStart && text.contains(u'\n')) {
      sung = text;
      sung.remove(u'\n');
    } else {
      sung += text;
    }
  }
  return sung;
}

int GetChordIndexAt(int timeMs) {
  int index = 0;
  const std::int64_t t = timeMs;
  for (int i = 0; i < kChordTimelineSize - 1; ++i) {
    if (std::int64_t(ChordTimeline[std::size_t(i)].pos) >= t) break;
    index = i;
  }
  return index;
}

int NextSyllableWait(int timeMs) {
  return advanceWait(NextSyllableCursor, int(SyllableTimes.size()), timeMs,
                     [](int i) { return SyllableTimes[std::size_t(i)]; });
}

int NextChordWait(int timeMs) {
  const int count = std::clamp(ChordCount, 0, kChordTimelineSize);
  return advanceWait(NextChordCursor, count, timeMs, [](int i) { return ChordTimeline[std::size_t(i)].pos; });
}

}  // namespace zv
