/*
 * Reads a song file once, cuts the runs between the producer's markers out of it and keeps them in
 * a single cache for the readers of lyrics, syllables and chords. A change of path, size or time
 * refills the cache. The rest turns a block into text, lines and times; the year rule depends on
 * the global MliveYear, so that must be set before times are shifted.
 */
#include "lyrics/producer_format.h"

#include "lyrics/producer_blocks.h"
#include "playback/files/file_blocks.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace zv {
namespace {

constexpr qsizetype kHeadBytes = 4096;
constexpr qsizetype kMarkerLead = 5;  // "LYRIC", "COLOR", "CHORD" before "SBEGIN"
constexpr int kYearRuleFrom = 2024;
constexpr std::uint32_t kYearShiftMs = 200;

struct CachedFile {
  QString path;
  qint64 size = -1;
  QDateTime modified;
  ProducerBlocks blocks;
};

CachedFile& cache() {
  static CachedFile c;
  return c;
}

ProducerBlocks readBlocks(const QString& fileName) {
  ProducerBlocks b;
  try {
    const QByteArray bytes = ReadWholeFile(fileName);
    b.head = bytes.left(kHeadBytes);
    // Every start marker holds "SBEGIN" from its sixth byte on: none begins before the first of them, so
    // the sections are searched from there, and a song without blocks (the common case) is searched once.
    const std::int32_t first = FindBytes(bytes, QByteArrayLiteral("SBEGIN"), 0);
    if (first <= 0) return b;
    // The position is used as counting from 1: 106 gives 106 - 1 - 5 = 100, the offset of the
    // marker's first letter.
    const qsizetype from = std::max<qsizetype>(first - 1 - kMarkerLead, 0);
    const QByteArray rest = QByteArray::fromRawData(bytes.constData() + from, bytes.size() - from);
    const auto section = [&rest](const char* start, const char* end) {
      QByteArray run = ByteSectionIn(rest, QString::fromLatin1(start), QString::fromLatin1(end), 0);
      run.detach();  // its own copy: `rest` points into `bytes`
      return run;
    };
    b.lyricsLong = section("LYRICSBEGININD0000211LYR", "LYRICS200");
    b.lyricsShort = section("LYRICSBEGIN", "LYRICS200");
    b.colors = section("COLORSBEGININD0000211LYR", "COLORS200");
    b.chords = section("CHORDSBEGIN", "CHORDS200");
  } catch (const std::exception& e) {
    LogTag(QStringLiteral("mlive blocks unreadable"), fileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  }
  return b;
}

bool twoDigits(const QString& line, qsizetype at, int& value) {
  const QChar a = line[at], b = line[at + 1];
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return false;
  value = (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
  return true;
}

}  // namespace

// The reference leads into the one cache: a call for another file, or ForgetProducerFile, changes
// what it shows, so copy a block that must last longer.
const ProducerBlocks& ProducerBlocksOf(const QString& fileName) {
  CachedFile& c = cache();
  const QFileInfo info(fileName);
  const qint64 size = info.isFile() ? info.size() : -1;
  const QDateTime modified = info.lastModified();
  if (c.path != fileName || c.size != size || c.modified != modified) {
    c.path = fileName;
    c.size = size;
    c.modified = modified;
    c.blocks = size >= 0 ? readBlocks(fileName) : ProducerBlocks{};
  }
  return c.blocks;
}

void ForgetProducerFile() { cache() = CachedFile{}; }

QStringList SplitProducerLines(const QString& text) {
  // CR LF text is cut at the CR, so the later lines begin with an LF that the caller has to
  // remove.
  return text.split(text.contains(u'\r') ? u'\r' : u'\n');
}

bool ReadProducerTime(const QString& line, std::uint32_t& ms) {
  int minutes = 0, seconds = 0, hundredths = 0;
  // The length check covers index 8, the last digit read. "[01:23:45" gives 450 + 23000 + 60000 =
  // 83450; on failure ms keeps its old value.
  if (line.size() < 9 || !twoDigits(line, 1, minutes) || !twoDigits(line, 4, seconds) || !twoDigits(line, 7, hundredths))
    return false;
  ms = std::uint32_t(hundredths * 10 + seconds * 1000 + minutes * 60000);
  return true;
}

std::uint32_t ApplyMliveYear(std::uint32_t ms) {
  if (MliveYear < kYearRuleFrom) return ms;
  // Comparing first keeps the unsigned subtraction from wrapping: 150 becomes 1, 1000 becomes 800.
  return ms <= kYearShiftMs ? 1 : ms - kYearShiftMs;
}

QString ProducerText(const QByteArray& bytes) { return RemoveNulChars(FromCodePageBytes(bytes)); }

}  // namespace zv
