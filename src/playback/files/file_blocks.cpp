/*
 * Finds, reads, cuts and inserts marker-delimited blocks in song files. The routines ending in
 * "In" work on bytes in memory; most file routines read the whole file, apply such a step and call
 * ReplaceFileContents only when there is something to change. ReadFileTagSection instead reads one
 * window and works on decoded text. Positions returned by FindBytes and textPos are 1-based, while
 * Qt offsets are 0-based, which explains the "- 1" terms throughout.
 */
#include "playback/files/file_blocks.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/text/code_page.h"
#include "playback/text/text_decoding.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zv {
namespace {

// Limits only the upper side: a larger value becomes INT32_MAX instead of wrapping negative.
std::int32_t clampToInt32(qsizetype n) { return std::int32_t(std::min<qsizetype>(n, INT32_MAX)); }

// 1-based position of `needle` in `text` at or after the 1-based position `from`; 0 when absent.
qsizetype textPos(const QString& text, const QString& needle, qsizetype from = 1) {
  // indexOf gives -1 for no match, which the added 1 turns into 0.
  return text.indexOf(needle, from - 1) + 1;
}

// The caller must keep position within 0 to bytes.size(), as first() and sliced() require.
QByteArray withInserted(const QByteArray& bytes, const QByteArray& insert, qsizetype position) {
  QByteArray out;
  out.reserve(bytes.size() + insert.size());
  out.append(QByteArrayView(bytes).first(position));
  out.append(insert);
  out.append(QByteArrayView(bytes).sliced(position));
  return out;
}

}  // namespace

std::int32_t FindBytes(const QByteArray& data, const QByteArray& pattern, std::int32_t start) {
  const qsizetype from = std::max(start, 0);
  if (pattern.isEmpty() || from >= data.size()) return -1;
  // glibc's memmem: song start searches whole MP3 files for block markers, about three times faster.
  const void* hit = ::memmem(data.constData() + from, std::size_t(data.size() - from), pattern.constData(),
                             std::size_t(pattern.size()));
  // The result is 1-based but start is 0-based, so passing a hit back as start resumes one byte
  // after it: a hit at index 4 returns 5, and the next search begins at index 5.
  return hit ? clampToInt32(static_cast<const char*>(hit) - data.constData() + 1) : -1;
}

QString ReadFileTagSection(const QString& fileName, const QString& startTag, const QString& endTag,
                           std::int32_t tailKB, std::int32_t minLen, std::int32_t headKB) {
  if (startTag.isEmpty()) return {};
  const std::int64_t size = GetFileSizeBytes(fileName);
  std::int64_t from = 0, length = size;
  // tailKB takes precedence: headKB counts only when tailKB is 0 or less.
  if (tailKB > 0) {
    // A file no longer than the tail is searched whole: short songs carry blocks too.
    const std::int64_t tail = std::int64_t(tailKB) * 1024;
    if (size > tail) {
      from = size - tail;
      length = tail;
    }
  } else if (headKB > 0) {
    length = std::min<std::int64_t>(std::int64_t(headKB) * 1024, size);
  }
  // Only the window is read: song start looks into the tail of every audio file.
  const QByteArray window = ReadFileRange(fileName, from, length);
  // An ASCII tag decodes from its own bytes in either encoding: a window without them has no section,
  // and most songs are answered without decoding a whole file.
  const bool asciiTag = std::all_of(startTag.begin(), startTag.end(), [](QChar c) { return c.unicode() < 128; });
  if (asciiTag && !window.contains(startTag.toLatin1())) return {};
  // Bytes that are no UTF-8 decode one character a byte: only the run from the start tag through the
  // end tag is decoded, and the distances within it stay as they were.
  const bool endAscii = std::all_of(endTag.begin(), endTag.end(), [](QChar c) { return c.unicode() < 128; });
  QString text;
  qsizetype st = 0;
  // Cutting by byte offsets needs both tags in ASCII, whose bytes can be searched for before
  // decoding.
  if (asciiTag && endAscii && !endTag.isEmpty() && !UTF8IsValid(window)) {
    const qsizetype at = window.indexOf(startTag.toLatin1());
    const qsizetype until = window.indexOf(endTag.toLatin1(), at);
    if (until < 0) return {};
    text = FromCodePageBytes(window.constData() + at, until + endTag.size() - at);
    // The decoded run begins with the start tag, so its 1-based position is 1.
    st = 1;
  } else {
    text = DecodeBytesAutoUTF8(window, 0, clampToInt32(window.size()));
    st = textPos(text, startTag);
    if (st == 0) return {};
  }
  if (endTag.isEmpty()) {
    if (window.size() - st + startTag.size() < minLen) return {};
    // The start tag itself stays in the result here, unlike in the branch with an end tag.
    return text.mid(st - 1);
  }
  const qsizetype en = textPos(text, endTag, st);
  if (en == 0 || en - st < minLen) return {};
  // With "SYNC" and "/SYNC" in "SYNChello/SYNC", st is 1 and en is 10, so count is 10 - 1 - 5 = 4
  // and the result is "hell".
  const qsizetype count = en - st - endTag.size();
  if (count <= 0) return {};
  return text.mid(st + startTag.size() - 1, count);
}

QByteArray ReadFileByteSection(const QString& fileName, const QString& startTag, const QString& endTag,
                               std::int32_t minFileKB) {
  return ByteSectionIn(ReadWholeFile(fileName), startTag, endTag, minFileKB);
}

QByteArray ByteSectionIn(const QByteArray& bytes, const QString& startTag, const QString& endTag,
                         std::int32_t minFileKB) {
  // The size limit is exclusive: with minFileKB 1, a file of 1024 bytes gives nothing and one of
  // 1025 is searched.
  if (minFileKB > 0 && (bytes.size() <= qsizetype(minFileKB) * 1024 || endTag.isEmpty())) return {};
  const QByteArray startBytes = ToCodePageBytes(startTag);
  const std::int32_t s = FindBytes(bytes, startBytes, 0);
  if (s <= 0) return {};
  // s is 1-based, so as an offset it already points at the start tag's second byte.
  if (endTag.isEmpty()) return bytes.mid(s);
  const std::int32_t e = FindBytes(bytes, ToCodePageBytes(endTag), s);
  if (e <= s || e - s <= 20) return {};
  // A 4-byte start tag at index 0 and an end tag at index 30 give s = 1, e = 31 and count = 26:
  // the result is bytes 5 to 30, the last being the end tag's first.
  const qsizetype count = qsizetype(e) - s - startBytes.size();
  if (count <= 0) return {};
  return bytes.mid(qsizetype(s) + startBytes.size(), count);
}

bool RemoveTagBlockIn(QByteArray& bytes, const QString& startTag, const QString& endTag) {
  const std::int32_t s = FindBytes(bytes, ToCodePageBytes(startTag), 0);
  if (s <= 0) return false;
  const QByteArray endBytes = ToCodePageBytes(endTag);
  const std::int32_t e = FindBytes(bytes, endBytes, s);
  if (e <= 0) return false;
  // The range is 0-based with an exclusive end. A start tag at index 2 and a 2-byte end tag at
  // index 10 give from = 2 and to = 12, removing ten bytes.
  const qsizetype from = s - 1;
  const qsizetype to = qsizetype(e) - 1 + endBytes.size();
  if (to > bytes.size() || to <= from) return false;
  bytes.remove(from, to - from);
  return true;
}

std::int32_t RemoveTagBlocksIn(QByteArray& bytes, const QString& startTag, const QString& endTag, std::int32_t count) {
  std::int32_t removed = 0;
  // Each pass searches from the front again, because a removal shifts everything behind it. Once a
  // pass finds nothing, the later ones find nothing either.
  for (std::int32_t i = 0; i < count; ++i)
    if (RemoveTagBlockIn(bytes, startTag, endTag)) ++removed;
  return removed;
}

bool TruncateAtTagIn(QByteArray& bytes, const QString& tag, std::int64_t minTail, std::int64_t maxTail) {
  const std::int32_t s = FindBytes(bytes, ToCodePageBytes(tag), 0);
  if (s <= 0) return false;
  const qsizetype cut = s - 1;
  // The tail includes the tag: in 1000 bytes with the tag at index 900, it is 100 bytes long. Only
  // the first occurrence is judged; later ones are not tried.
  const std::int64_t tail = bytes.size() - cut;
  if (tail < minTail || tail > maxTail) return false;
  bytes.truncate(cut);
  return true;
}

void AppendTextIn(QByteArray& bytes, const QString& text, bool ignoreId3v1) {
  const QByteArray insert = ToCodePageBytes(text);
  if (insert.isEmpty()) return;
  qsizetype position = bytes.size();
  // An ID3v1 tag is recognised by its place in the last 128 bytes, so text put behind it would
  // hide it from players. The size test keeps the slice in range.
  if (!ignoreId3v1 && bytes.size() > 127 && QByteArrayView(bytes).sliced(bytes.size() - 128, 3) == "TAG")
    position -= 128;
  bytes.insert(position, insert);
}

bool RemoveFileTagBlock(const QString& fileName, const QString& startTag, const QString& endTag) {
  QByteArray bytes = ReadWholeFile(fileName);
  if (!RemoveTagBlockIn(bytes, startTag, endTag)) return false;
  ReplaceFileContents(fileName, bytes);
  return true;
}

std::int32_t RemoveFileTagBlocks(const QString& fileName, const QString& startTag, const QString& endTag,
                                 std::int32_t count) {
  std::int32_t removed = 0;
  // Every removal reads and rewrites the file, so an exception midway leaves the earlier removals
  // in place.
  for (std::int32_t i = 0; i < count; ++i)
    if (RemoveFileTagBlock(fileName, startTag, endTag)) ++removed;
  return removed;
}

bool TruncateFileAtTag(const QString& fileName, const QString& tag, std::int64_t minTail, std::int64_t maxTail) {
  QByteArray bytes = ReadWholeFile(fileName);
  if (!TruncateAtTagIn(bytes, tag, minTail, maxTail)) return false;
  ReplaceFileContents(fileName, bytes);
  return true;
}

bool InsertBytesIntoFile(const QString& fileName, const QByteArray& bytes, std::int64_t position) {
  // This comes before any reading, so empty bytes give true even for a file that does not exist.
  if (bytes.isEmpty()) return true;
  const QByteArray old = ReadWholeFile(fileName);
  if (position < 0 || position > old.size()) return false;
  ReplaceFileContents(fileName, withInserted(old, bytes, qsizetype(position)));
  return true;
}

bool AppendTextToFile(const QString& fileName, const QString& text, bool ignoreId3v1) {
  // Tested on the converted bytes, to avoid rewriting the file for nothing.
  if (ToCodePageBytes(text).isEmpty()) return true;
  QByteArray bytes = ReadWholeFile(fileName);
  AppendTextIn(bytes, text, ignoreId3v1);
  ReplaceFileContents(fileName, bytes);
  return true;
}

std::int64_t GetFileSizeBytes(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) {
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    throw FileError(QStringLiteral("Cannot open %1: %2").arg(fileName, f.errorString()), error);
  }
  return f.size();
}

}  // namespace zv
