/*
 * Turns a timed-lines text into SyncLyrics entries and display lines. The text comes from a file
 * or from a tag section in it, is split into lines, and the run of time tags opening each line is
 * read off one by one; the remaining text is emitted once per tag, shifted by the file's offset
 * and finally sorted by time. ReadTimedLyricLines writes the shared player state, while
 * ParseTimedLyricText depends only on its argument.
 */
#include "lyrics/lrc_reader.h"

#include "playback/files/file_blocks.h"
#include "playback/messages/log.h"
#include "playback/start/side_paths.h"
#include "playback/text/text_decoding.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <exception>

namespace zv {
namespace {

constexpr int kMinTextChars = 40;
constexpr int kMinLineChars = 9;  // "[mm:ss]" and two characters

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
int digitValue(QChar c) { return c.unicode() - u'0'; }

// One time tag "[mm?ss]" or "[mm?ss?f]" .. "[mm?ss?fff]" at `at`; on success `at` moves past it. A tag
// whose seventh character is neither "]" nor followed by a fraction still counts: the text follows it.
bool readTimeTag(const QString& line, qsizetype& at, std::uint32_t& ms) {
  // Seven characters must remain before p[1] to p[6] may be read. A refusal leaves both `at` and
  // `ms` untouched, which ends the caller's loop cleanly.
  const qsizetype n = line.size() - at;
  if (n < 7 || line[at] != u'[') return false;
  const QChar* p = line.constData() + at;
  if (!isDigit(p[1]) || !isDigit(p[2]) || !isDigit(p[4]) || !isDigit(p[5])) return false;
  // "[01:23" gives 1 * 60000 + 23 * 1000 = 83000 ms. The separator p[3] is not checked.
  ms = std::uint32_t((digitValue(p[1]) * 10 + digitValue(p[2])) * 60000 + (digitValue(p[4]) * 10 + digitValue(p[5])) * 1000);
  at += 7;
  if (p[6] == u']') return true;
  int digits = 0, fraction = 0;
  while (digits < 3 && at + digits < line.size() && isDigit(line[at + digits])) {
    fraction = fraction * 10 + digitValue(line[at + digits]);
    ++digits;
  }
  // Without a closing bracket the digits are not a fraction: `at` stays behind the seventh
  // character and they remain part of the text.
  if (digits > 0 && at + digits < line.size() && line[at + digits] == u']') {
    // Indexed by the number of digits, so that ".5" adds 500 ms, ".45" adds 450 and ".456" adds
    // 456.
    static constexpr int scale[] = {0, 100, 10, 1};
    ms += std::uint32_t(fraction * scale[digits]);
    at += digits + 1;
  }
  return true;
}

// The "[offset:+/-N]" tag: N ms, positive shows every line earlier. 0 without a tag or with one whose
// value is not an integer (that one is logged).
int offsetTagMs(const QStringList& lines) {
  static const QLatin1String tag("[offset:");
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (!line.startsWith(tag, Qt::CaseInsensitive) || !line.endsWith(u']')) continue;
    // The length leaves out the tag and the closing bracket: "[offset:+250]" has 13 characters, 13
    // - 8 - 1 = 4, giving "+250".
    const QString value = line.mid(tag.size(), line.size() - tag.size() - 1).trimmed();
    bool ok = false;
    const int ms = value.toInt(&ok);
    if (ok) return ms;
    LogTag(QStringLiteral("LRC offset ignored"), line);
    return 0;
  }
  return 0;
}

// The word stamps "<mm:ss.xx>" of an enhanced line time its words; the line shows without them.
QString withoutWordStamps(const QString& text) {
  static const QRegularExpression stamp(QStringLiteral("<\\d{1,3}:\\d{2}(?:[.:]\\d{1,3})?>"));
  if (!text.contains(u'<')) return text;
  QString out = text;
  out.remove(stamp);
  // Equal size means no stamp was removed, so the line keeps its own spacing. Otherwise the gaps
  // left by the stamps are collapsed: "<00:12.00> Hello <00:12.50> world" becomes "Hello world".
  return out.size() == text.size() ? text : out.simplified();
}

// The section replaces whatever short text was loaded. Exceptions are left to the caller, which
// catches them.
QString textBlock(const QString& fileName, bool isTextFile) {
  QString text;
  if (isTextFile) text = LoadTextFileAutoEncoding(fileName);
  if (text.size() < kMinTextChars)
    text = ReadFileTagSection(fileName, QStringLiteral("LYRICSBEGIN"), QStringLiteral("LYRICS200"), 0, 0, 0);
  return text;
}

}  // namespace

// "0" and " 42 " pass; "007", "-5" and an empty text do not.
bool IsNumeric(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || (t.size() > 1 && t[0] == u'0')) return false;
  return std::all_of(t.begin(), t.end(), isDigit);
}

std::vector<AUDIO_MARK> ParseTimedLyricText(const QString& text) {
  QString all = text;
  // CR LF pairs go first, since replacing single CRs first would turn each pair into two line
  // ends.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace(u'\r', u'\n');
  const QStringList lines = all.split(u'\n');
  // Read before any entry is made, so the tag counts wherever it stands in the text.
  const int offset = offsetTagMs(lines);
  std::vector<AUDIO_MARK> out;
  for (const QString& raw : lines) {
    if (raw.size() < kMinLineChars) continue;
    // Anything before the first bracket is dropped, so the tags start at index 0 of `line`.
    const qsizetype bracket = raw.indexOf(u'[');
    if (bracket < 0) continue;
    const QString line = raw.mid(bracket);
    std::vector<std::uint32_t> times;
    qsizetype at = 0;
    std::uint32_t ms = 0;
    while (readTimeTag(line, at, ms)) times.push_back(ms);
    if (times.empty()) continue;
    // The leading LF marks the entry as the start of a new display line.
    const QString rest = u'\n' + withoutWordStamps(line.mid(at));
    // Signed 64-bit arithmetic keeps the difference from wrapping: a time of 1000 with an offset
    // of 1500 gives -500, raised to 0.
    for (std::uint32_t t : times)
      out.push_back(AUDIO_MARK{std::uint32_t(std::max<std::int64_t>(0, std::int64_t(t) - offset)), rest});
  }
  // A line with several tags emits its later repeats at once, so the entries are out of order
  // until sorted here.
  std::stable_sort(out.begin(), out.end(), [](const AUDIO_MARK& a, const AUDIO_MARK& b) { return a.pos < b.pos; });
  return out;
}

bool ReadTimedLyricLines(const QString& fileName, bool isTextFile) {
  // Reset before anything can fail, so that a false result leaves no entries of an earlier song.
  CurrentLineIndex = 0;
  SyncLyrics.clear();
  QString text;
  try {
    if (!QFileInfo(fileName).isFile()) return false;
    text = textBlock(fileName, isTextFile);
  } catch (const std::exception& e) {
    LogTag(QStringLiteral("timed lines unreadable"), fileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    return false;
  }
  if (text.size() <= kMinTextChars) return false;
  LogTag(QStringLiteral("ReadTimedLyricLines"), text);
  SyncLyrics = ParseTimedLyricText(text);
  // Lines are numbered from 1. The index goes on counting past the array's end, where the text is
  // only kept in SyncLyrics; mid(1) drops the leading LF.
  for (const AUDIO_MARK& m : SyncLyrics) {
    ++CurrentLineIndex;
    if (CurrentLineIndex < kLyricLineCount) LyricLines[std::size_t(CurrentLineIndex)] = m.text.mid(1);
  }
  return true;
}

bool ReadLrcLyrics() {
  const QString path = FindSongSideFile(CurrentSong.filename, QStringLiteral("lrc"));
  if (path.isEmpty()) return false;
  return ReadTimedLyricLines(path, true);
}

}  // namespace zv
