#include "lyrics/producer_blocks.h"

#include "lyrics/lrc_reader.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/producer_format.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zv {
namespace {

constexpr qsizetype kMinLyricBytes = 40;  // the long form below this: the short one; this or fewer: nothing
constexpr int kMinLines = 6;
constexpr qsizetype kTextFrom = 10;  // 0-based: lines carry their text or count from character 11
constexpr qsizetype kHeadYearBytes = 15;
constexpr qsizetype kYearOffset = 11;  // after "TYER", 4 size bytes, 2 flag bytes and the encoding byte
constexpr int kRestOfLine = 127;
constexpr qsizetype kMaxSyllableLines = 4000;
constexpr std::size_t kMaxSyllableEntries = 4096;
const QString kLF = QStringLiteral("\n");

QByteArray noDescrambler(const QByteArray&) { return {}; }

MliveDescrambleStep& installedStep() {
  static MliveDescrambleStep step = &noDescrambler;
  return step;
}

// `length - less` bytes from byte `from` of a run; the writers keep framing bytes around the text.
QByteArray cutRun(const QByteArray& run, qsizetype from, qsizetype less) {
  const qsizetype n = run.size() - less;
  return n > 0 ? run.mid(from, n) : QByteArray();
}

bool isScrambled(const QByteArray& bytes) { return bytes.left(3).contains('('); }

// Scrambled lyrics: one entry per line, a line that does not parse stays empty at time 0.
std::vector<AUDIO_MARK> scrambledEntries(const QString& text) {
  const QStringList lines = SplitProducerLines(text);
  std::vector<AUDIO_MARK> out(std::size_t(lines.size()));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    line.remove(u'\n');
    std::uint32_t ms = 0;
    if (line.size() < kProducerMinLineChars || !ReadProducerTime(line, ms)) continue;
    out[std::size_t(i)] = AUDIO_MARK{ApplyMliveYear(ms), kLF + line.mid(kTextFrom)};
  }
  return out;
}

struct SyllableMark {
  std::uint32_t pos = 0;
  int count = 0;  // visible characters of the line at which the syllable ends; 127 and more: the rest
};

// Every line but the last, at most 4000. A mark at time 0 could not be placed: the walk takes 0 for
// "no mark".
std::vector<SyllableMark> syllableMarks(const QString& text) {
  const QStringList lines = SplitProducerLines(text);
  const qsizetype last = std::min(lines.size() - 1, kMaxSyllableLines);
  std::vector<SyllableMark> marks;
  for (qsizetype i = 0; i < last; ++i) {
    QString line = lines[i];
    line.remove(u'\n');
    std::uint32_t ms = 0;
    if (!ReadProducerTime(line, ms)) continue;
    bool ok = false;
    const int n = line.mid(kTextFrom).trimmed().toInt(&ok);
    const std::uint32_t pos = ApplyMliveYear(ms);
    if (!ok || n < 0 || pos == 0) continue;
    marks.push_back(SyllableMark{pos, n % 256});
  }
  return marks;
}

// The lyric entries cut into syllables at the marks; a line gets the marks from its own time up to the
// time of the next timed line. The last entry only bounds the times and is kept as it is. Empty when the
// output would pass its limit: a walk cut short would lose the rest of the text.
std::vector<AUDIO_MARK> splitIntoSyllables(const std::vector<AUDIO_MARK>& entries,
                                           const std::vector<SyllableMark>& marks) {
  std::vector<AUDIO_MARK> out;
  std::size_t k = 0;
  for (std::size_t pos = 0; pos + 1 < entries.size(); ++pos) {
    const AUDIO_MARK& entry = entries[pos];
    const auto later = std::find_if(entries.begin() + std::ptrdiff_t(pos) + 1, entries.end(),
                                    [](const AUDIO_MARK& m) { return m.pos != 0; });
    const std::uint32_t next = later == entries.end() ? 0 : later->pos;
    if (k >= marks.size() || marks[k].pos >= next) {
      out.push_back(entry);
      continue;
    }
    const QString& text = entry.text;
    qsizetype s = 1;
    for (; k < marks.size() && marks[k].pos <= next; ++k) {
      if (out.size() >= kMaxSyllableEntries) return {};
      const std::uint32_t t = marks[k].pos;
      const qsizetype e = marks[k].count >= kRestOfLine ? text.size() : NthVisibleCharPos(text, marks[k].count);
      QString candidate = e < s ? QString() : text.mid(s - 1, e - s + 1);
      // A mark that adds nothing moves the syllable before it to its own time.
      if (candidate.isEmpty() && !out.empty()) {
        candidate = out.back().text;
        out.pop_back();
      }
      if (candidate.startsWith(u'\n')) {
        out.push_back(AUDIO_MARK{t, kLF});
        candidate.remove(u'\n');
      }
      out.push_back(AUDIO_MARK{t, candidate});
      s = e + 1;
    }
  }
  if (!entries.empty()) out.push_back(entries.back());
  return out;
}

void applySyllableTiming(const QString& fileName) {
  const QByteArray& colors = ProducerBlocksOf(fileName).colors;
  if (colors.size() - 30 - 6 <= 10) return;
  LogMsg(QStringLiteral("yesKar 2"));
  const QByteArray plain = MliveDescramble(cutRun(colors, 6, 30));
  LogMsg(QStringLiteral("yesKar 3"));
  const QString text = ProducerText(plain);
  if (text.size() <= 9) return;
  LogTag(QStringLiteral("have_syb"), text);
  std::vector<AUDIO_MARK> out = splitIntoSyllables(SyncLyrics, syllableMarks(text));
  LogInt(QStringLiteral("reassign total old mp3count"), std::int32_t(SyncLyrics.size()));
  if (out.size() > SyncLyrics.size()) SyncLyrics = std::move(out);
}

}  // namespace

MliveDescrambleStep SetMliveDescramble(MliveDescrambleStep step) {
  if (!step) step = &noDescrambler;
  return std::exchange(installedStep(), std::move(step));
}

QByteArray MliveDescramble(const QByteArray& scrambled) { return installedStep()(scrambled); }

void ResetMliveState() {
  MliveYear = 0;
  MliveSyllableMode = false;
  ForgetProducerFile();
}

int NthVisibleCharPos(const QString& text, int n) {
  if (n < 1) return 0;
  int counted = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u' ' && c != u'\r' && c != u'\n' && ++counted == n) return int(i + 1);
  }
  return int(text.size());
}

int ReadId3Year(const QString& fileName) {
  const QByteArray& head = ProducerBlocksOf(fileName).head;
  const qsizetype at = head.indexOf("TYER");
  if (at < 0 || head.size() - at < kHeadYearBytes) return 0;
  const QByteArray year = head.mid(at + kYearOffset, 4);
  LogMsg(QStringLiteral("M_live Crypt Year :") + FromCodePageBytes(year));
  if (year[0] != '1' && year[0] != '2') return 0;
  if (!std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return year.toInt();
}

bool GET_AUDIO_KARAOKE_MLIVE_MODE2(const QString& fileName, bool /*isTextFile*/) {
  MliveSyllableMode = false;
  CurrentLineIndex = 0;
  SyncLyrics.clear();
  MliveYear = 0;
  const ProducerBlocks& blocks = ProducerBlocksOf(fileName);
  QByteArray bytes = blocks.lyricsLong;
  LogMsg(QStringLiteral("first mode\n") + FromCodePageBytes(bytes));
  const bool longForm = bytes.size() >= kMinLyricBytes;
  if (!longForm) {
    bytes = blocks.lyricsShort;
    LogMsg(QStringLiteral("Synmode2"));
  }
  LogMsg(QStringLiteral("GET_AUDIO_KARAOKE_MLIVE_MODE2 - 2"));
  if (bytes.size() <= kMinLyricBytes) return false;
  if (longForm) {
    bytes = cutRun(bytes, 6, 26);
    LogMsg(QStringLiteral("syn mode 2 false"));
  } else {
    bytes = cutRun(bytes, 9, 23);
  }
  LogMsg(QStringLiteral("GET_AUDIO_KARAOKE_MLIVE_MODE2 - 3"));
  if (LOG_ON.load(std::memory_order_relaxed)) LogMsg(QString::fromLatin1(bytes.toHex('-')));

  QString text;
  if (isScrambled(bytes)) {
    MliveSyllableMode = true;
    LogMsg(QStringLiteral("Start mlive decripting"));
    const QByteArray plain = MliveDescramble(bytes);
    LogMsg(QStringLiteral("Done mlive decripting"));
    text = ProducerText(plain);
    LogMsg(QStringLiteral("ANSI converted"));
    MliveYear = ReadId3Year(fileName);
    LogMsg(QStringLiteral("M_liveYear checked"));
  } else {
    text = ProducerText(bytes);
  }
  LogMsg(text);
  SyncLyrics = MliveSyllableMode ? scrambledEntries(text) : ParseTimedLyricText(text);
  FillLyricLinesFromEntries();
  if (CurrentLineIndex >= kMinLines) return true;
  // Not taken: the next reader starts from an empty model.
  SyncLyrics.clear();
  ClearLyricLines();
  CurrentLineIndex = 0;
  return false;
}

bool ReadMliveLyrics() {
  const QString fileName = CurrentSong.filename;
  const bool found = GET_AUDIO_KARAOKE_MLIVE_MODE2(fileName, false);
  LogMsg(QStringLiteral("yesKar 1"));
  if (found && MliveSyllableMode) applySyllableTiming(fileName);
  LogMsg(QStringLiteral("reqassign OK"));
  return found;
}

}  // namespace zv
