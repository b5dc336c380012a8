// The producer's chord block: "[mm?ss?hh?name" lines behind a scrambled start.
#include "lyrics/chord_names.h"
#include "lyrics/producer_blocks.h"
#include "lyrics/producer_format.h"
#include "playback/state/player_state.h"

#include <algorithm>

namespace zv {
namespace {

constexpr qsizetype kMinContentBytes = 32;
constexpr qsizetype kStartSearchBytes = 33;  // the "(" is looked for among the first 33 bytes
constexpr qsizetype kTailBytes = 9;
constexpr qsizetype kMinBlockBytes = 36;
constexpr qsizetype kNameFrom = 10;  // 0-based: the chord name from character 11

// The scrambled chord text of the block's content; empty when the content does not frame one.
QByteArray scrambledPart(const QByteArray& content) {
  if (content.size() < kMinContentBytes) return {};
  const qsizetype s = content.left(kStartSearchBytes).lastIndexOf('(');
  if (s <= 0) return {};
  const qsizetype limit = content.size() - kTailBytes;
  if (limit - s < kMinBlockBytes) return {};
  return content.mid(s, std::min(limit, content.size() - s));
}

}  // namespace

bool ReadChordsBlock(const QString& fileName) {
  ClearChordTimeline();
  ChordCount = 0;
  QByteArray block = scrambledPart(ProducerBlocksOf(fileName).chords);
  // A block whose plain form again begins with "(" (at its second or third byte) is descrambled again.
  for (qsizetype at = 0; at < 3; ++at)
    if (block.size() > at && block[at] == '(') block = MliveDescramble(block);
  const QString text = ProducerText(block);
  if (text.isEmpty()) return false;

  // Chords go one after another: a gap in the timeline would stop the chord bar and the count-down there.
  int count = 0;
  for (QString line : SplitProducerLines(text)) {
    if (count >= kChordTimelineSize) break;
    line.remove(u'\n');
    std::uint32_t ms = 0;
    if (line.size() < kProducerMinLineChars || !line.startsWith(u'[') || !ReadProducerTime(line, ms)) continue;
    ChordTimeline[std::size_t(count++)] = AUDIO_MARK{ApplyMliveYear(ms), line.mid(kNameFrom)};
  }
  ChordCount = count;
  if (count == 0) return false;
  NormalizeChordNames(count);
  return true;
}

}  // namespace zv
