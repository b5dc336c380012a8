/*
 * Finds the time-stamped lyrics (SYLT) in a song file's ID3v2 tag and turns them into marks of
 * time and text. ReadSyltLyrics fetches the frame, parses it into SyncLyrics and has the lyric
 * lines built from that. The frame comes from walking the tag or, if that yields none, from a
 * plain byte search; both hand it on with its 10-byte header, which ParseSyltFrame skips.
 * FindBytes and PosInBytes give 1-based positions, so the code subtracts 1 before using them as
 * offsets.
 */
#include "lyrics/id3_frames.h"

#include "lyrics/lyric_lines.h"
#include "playback/files/file_blocks.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/text/code_page.h"

#include <QStringDecoder>
#include <algorithm>
#include <exception>

namespace zv {
namespace {

constexpr std::int64_t kSyltSearchLimit = 1048576;  // "SYLT" must start in the first MiB
constexpr std::int64_t kSyltMaxSpan = 256000;       // and the audio within this many bytes after it
constexpr std::int64_t kGeobSearchBytes = 10000;
constexpr int kMaxLinedEntries = 7999;

const QByteArray kSylt = QByteArrayLiteral("SYLT");

// Unsigned, so that bytes from 0x80 up do not turn negative in shifts and comparisons.
std::uint8_t byteAt(const QByteArray& b, qsizetype i) { return std::uint8_t(b[i]); }

std::int64_t be32(const QByteArray& b, qsizetype at) {
  return (std::int64_t(byteAt(b, at)) << 24) | (std::int64_t(byteAt(b, at + 1)) << 16) |
         (std::int64_t(byteAt(b, at + 2)) << 8) | std::int64_t(byteAt(b, at + 3));
}

// Gives -1 when the four bytes do not fit, which the callers treat as a damaged or absent size.
std::int64_t sizeAt(const QByteArray& b, qsizetype at, bool synchsafe) {
  return at + 4 <= b.size() ? Id3SizeToInt(b.mid(at, 4), synchsafe) : -1;
}

// Unsynchronisation put a zero after every FF; this takes them out again.
QByteArray undoUnsync(const QByteArray& data) {
  QByteArray out;
  out.reserve(data.size());
  for (qsizetype i = 0; i < data.size(); ++i) {
    out.append(data[i]);
    // Just one zero goes for each FF: FF 00 00 becomes FF 00. An FF at the very end stays.
    if (byteAt(data, i) == 0xFF && i + 1 < data.size() && data[i + 1] == 0) ++i;
  }
  return out;
}

void logException(const char* where, const std::exception& e) {
  LogTag(QStringLiteral("Exception reading %1").arg(QLatin1String(where)), QString::fromUtf8(e.what()));
}

// The caller makes sure that four bytes are there. Zero padding fails the test, which is what ends
// the walk behind the last frame.
bool validFrameId(const QByteArray& data, qsizetype at) {
  for (qsizetype i = at; i < at + 4; ++i) {
    const char c = data[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The body of a v2.3 or v2.4 SYLT frame found by walking the frames of the tag at the start of `head`.
// `damaged` is set when a header or a frame runs past the end of its tag.
QByteArray syltFromTag(const QByteArray& head, bool& damaged) {
  const TId3Tag tag = WalkId3Tag(head);
  damaged = tag.damaged;
  const bool v4 = tag.version == 4;
  const bool tagUnsync = tag.flags & 0x80;
  for (const TId3Frame& f : tag.frames) {
    if (f.id != kSylt) continue;
    // A damaged frame may state more than the tag holds, or have a size of -1; it is cut to the
    // bytes present, or to none.
    const qsizetype bodyLength = qsizetype(std::clamp<std::int64_t>(f.size, 0, tag.data.size() - f.bodyAt));
    QByteArray body = tag.data.mid(f.bodyAt, bodyLength);
    const std::uint8_t format = f.format;
    const bool packed = v4 ? (format & 0x0C) : (format & 0xC0);  // compressed or encrypted
    if (packed) continue;
    // These optional fields stand between the frame header and the real body, so they have to go
    // before the body is parsed.
    qsizetype skip = 0;
    if (v4 ? (format & 0x40) : (format & 0x20)) skip += 1;  // group id
    if (v4 && (format & 0x01)) skip += 4;                    // data length indicator
    body = body.mid(skip);
    // In v2.3 WalkId3Tag has already undone this for the whole tag; doing it twice would drop real
    // zeros.
    if (v4 && (tagUnsync || (format & 0x02))) body = undoUnsync(body);
    // The header is copied as it stood, so its size field can differ from the length of the body
    // behind it.
    return tag.data.mid(f.at, 10) + body;
  }
  return {};
}

// The frame found by searching the bytes: from "SYLT" up to the first MPEG frame sync.
QByteArray syltBySearch(const QByteArray& head) {
  const std::int32_t a1 = FindBytes(head, kSylt, 0);
  LogInt(QStringLiteral("Sylt Inizio"), a1 > 0 ? a1 : 0);
  if (a1 <= 1 || a1 - 1 > kSyltSearchLimit) return {};
  const std::int32_t a = a1 - 1;
  // FF FB is tried first, and FF FA when that is absent or too far away. With SYLT at offset 100
  // and the sync at 400, a is 100, b is 401 and the result is the 300 bytes before the sync.
  std::int32_t b = FindBytes(head, QByteArrayLiteral("\xFF\xFB"), a);
  if (b <= 0 || b - 1 - a > kSyltMaxSpan) b = FindBytes(head, QByteArrayLiteral("\xFF\xFA"), a);
  if (b <= 0) return {};
  const std::int32_t sync = b - 1;  // 0-based offset of the frame sync
  if (sync < a + 2 || sync > a + kSyltMaxSpan) return {};
  LogInt(QStringLiteral("Sylt Fine"), sync);
  return head.mid(a, sync - a);
}

enum class TextCoding { Latin1, Utf16, Utf16BE, Utf8 };

// An unknown encoding byte is read like 0, through the code page.
TextCoding codingOf(std::uint8_t encoding) {
  switch (encoding) {
    case 1: return TextCoding::Utf16;
    case 2: return TextCoding::Utf16BE;
    case 3: return TextCoding::Utf8;
    default: return TextCoding::Latin1;
  }
}

// Offset of the terminator of the text at `from`, or -1 when the data ends first.
qsizetype terminatorAt(const QByteArray& b, qsizetype from, TextCoding coding) {
  if (coding == TextCoding::Utf16 || coding == TextCoding::Utf16BE) {
    // Steps by whole 16-bit units: in the big-endian bytes 01 00 00 42 the two zeros belong to
    // different characters and end nothing.
    for (qsizetype i = from; i + 1 < b.size(); i += 2)
      if (b[i] == 0 && b[i + 1] == 0) return i;
    return -1;
  }
  const qsizetype i = b.indexOf('\0', from);
  return i;
}

QString decodeText(QByteArrayView bytes, TextCoding coding) {
  switch (coding) {
    case TextCoding::Latin1: return FromCodePageBytes(bytes.data(), bytes.size());
    case TextCoding::Utf8: return QString::fromUtf8(bytes);
    case TextCoding::Utf16BE: return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
    case TextCoding::Utf16: {
      // Each text is judged by its own mark; the byte order of an earlier text is not carried
      // over.
      auto encoding = QStringDecoder::Utf16LE;  // the usual byte order when a text has no mark
      if (bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFE && std::uint8_t(bytes[1]) == 0xFF) {
        encoding = QStringDecoder::Utf16BE;
        bytes = bytes.sliced(2);
      } else if (bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xFE) {
        bytes = bytes.sliced(2);
      }
      return QStringDecoder(encoding).decode(bytes);
    }
  }
  return {};
}

qsizetype terminatorLength(TextCoding coding) {
  return coding == TextCoding::Utf16 || coding == TextCoding::Utf16BE ? 2 : 1;
}

}  // namespace

// Versions other than 3 and 4 come back with just the version set. Offsets in the frames count
// from the start of tag.data, which begins after the 10-byte header, not from the start of the
// file.
TId3Tag WalkId3Tag(const QByteArray& head) {
  TId3Tag tag;
  if (head.size() < 10 || !head.startsWith("ID3")) return tag;
  const int version = byteAt(head, 3);
  if (version != 3 && version != 4) {
    tag.version = version;
    return tag;
  }
  tag.version = version;
  tag.flags = byteAt(head, 5);
  const bool v4 = version == 4;
  const std::int64_t stated = sizeAt(head, 6, true);
  // The stated size leaves out the header and the footer: size 257 ends at 267, or at 277 with a
  // footer.
  tag.statedEnd = 10 + stated + ((tag.flags & 0x10) ? 10 : 0);
  const std::int64_t tagEnd = std::min<std::int64_t>(10 + stated, head.size());
  tag.data = head.mid(10, tagEnd - 10);
  // Has to come before the walk, because v2.3 frame sizes count the bytes without the inserted
  // zeros. In v2.4 they count the stored bytes, so there each frame is undone after it is cut out.
  if ((tag.flags & 0x80) && !v4) tag.data = undoUnsync(tag.data);
  const QByteArray& data = tag.data;

  qsizetype pos = 0;
  if (tag.flags & 0x40) {
    // The v2.4 size includes its own four bytes and the v2.3 size does not: a stated 6 means 10
    // bytes there. A size that does not fit gives -1 or 3, and both fail the test below.
    const std::int64_t ext = v4 ? sizeAt(data, 0, true) : sizeAt(data, 0, false) + 4;
    if (ext < 4 || ext > data.size()) {
      tag.damaged = true;
      return tag;
    }
    pos = qsizetype(ext);
  }
  tag.framesAt = pos;
  while (pos + 10 <= data.size() && validFrameId(data, pos)) {
    const std::int64_t size = sizeAt(data, pos + 4, v4);
    const qsizetype bodyAt = pos + 10;
    // Listed before its size is checked, so a frame that runs past the end is still the last one
    // in the list and users must limit its size themselves.
    tag.frames.push_back(TId3Frame{data.mid(pos, 4), pos, bodyAt, size, byteAt(data, pos + 9)});
    if (size < 0 || size > data.size() - bodyAt) {
      tag.damaged = true;
      return tag;
    }
    pos = bodyAt + qsizetype(size);
  }
  // What follows the last frame must be padding (zeros) for the walk to have seen every frame.
  for (qsizetype i = pos; i < data.size(); ++i)
    if (data[i] != 0) return tag;
  // Set just when `head` held the whole tag, footer included, and zeros alone followed the frames.
  tag.complete = tag.statedEnd <= head.size();
  return tag;
}

std::int32_t PosInBytes(const QByteArray& bytes, const QByteArray& pattern) {
  return std::max(FindBytes(bytes, pattern, 0), 0);
}

// `maxBytes` counts from the start of the file, not from `startOffset`; 0 or less reads the whole
// file. The result is a position in the file, or 0 for no match.
std::int32_t FindBytesInFile(const QString& fileName, const QByteArray& pattern, std::int64_t startOffset,
                             std::int64_t maxBytes) {
  const QByteArray data = maxBytes > 0 ? ReadFileRange(fileName, 0, maxBytes) : ReadWholeFile(fileName);
  if (startOffset >= data.size()) return 0;
  return std::max(FindBytes(data, pattern, std::int32_t(std::max<std::int64_t>(startOffset, 0))), 0);
}

// `toPos` is exclusive and cut to the file's size: 90 to 200 in a file of 100 bytes gives 10
// bytes.
QByteArray ReadFilePortion(const QString& fileName, std::int64_t fromPos, std::int64_t toPos) {
  const std::int64_t size = GetFileSizeBytes(fileName);
  fromPos = std::max<std::int64_t>(fromPos, 0);
  toPos = std::min(toPos, size);
  if (toPos <= fromPos) return {};
  return ReadFileRange(fileName, fromPos, toPos - fromPos);
}

// A synchsafe size has 7 bits in each byte: 00 00 02 01 is 2 * 128 + 1 = 257, while read plainly
// it is 513.
std::int64_t Id3SizeToInt(const QByteArray& bytes, bool synchsafe) {
  if (bytes.size() < 4) return 0;
  if (!synchsafe) return be32(bytes, 0);
  std::int64_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 7) | (byteAt(bytes, i) & 0x7F);
  return v;
}

QByteArray Read_Sylt_Frame(const QString& fileName) {
  try {
    // Enough for the byte search too: a frame starting at the search limit still has its full span
    // in `head`.
    const QByteArray head = ReadFileRange(fileName, 0, kSyltSearchLimit + kSyltMaxSpan + 16);
    bool damaged = false;
    QByteArray frame = syltFromTag(head, damaged);
    if (damaged) LogTag(QStringLiteral("ID3v2 tag damaged"), fileName);
    if (frame.isEmpty()) frame = syltBySearch(head);
    return frame;
  } catch (const std::exception& e) {
    logException("Read_Sylt_Frame", e);
    return {};
  }
}

std::vector<AUDIO_MARK> ParseSyltFrame(const QByteArray& frame) {
  std::vector<AUDIO_MARK> out;
  // Ten header bytes plus the encoding byte and three of language: less than that and the fixed
  // offsets below would not exist.
  if (frame.size() < 14 || !frame.startsWith(kSylt)) return out;
  const QByteArray body = frame.mid(10);
  const TextCoding coding = codingOf(byteAt(body, 0));
  qsizetype p = 4;  // past the encoding and the language
  // Time-stamp format 1 or 2 and the content type; older frames of this program go on with the descriptor.
  if (p + 1 < body.size() && (body[p] == 1 || body[p] == 2)) p += 2;
  qsizetype end = terminatorAt(body, p, coding);
  if (end < 0) return out;
  p = end + terminatorLength(coding);
  while (p < body.size()) {
    end = terminatorAt(body, p, coding);
    // An entry cut off in its text or its time ends the parse; the entries before it are kept.
    if (end < 0 || end + terminatorLength(coding) + 4 > body.size()) break;
    const QString text = decodeText(QByteArrayView(body).sliced(p, end - p), coding);
    const qsizetype timeAt = end + terminatorLength(coding);
    out.push_back(AUDIO_MARK{std::uint32_t(be32(body, timeAt)), text});
    // For Latin-1 the bytes 48 69 00 00 00 03 E8 give "Hi" at 1000 and move p on by 7.
    p = timeAt + 4;
  }
  return out;
}

// True means that a frame was found, even if it held no entries. Lines are built just for 2 to
// kMaxLinedEntries entries.
bool ReadSyltLyrics() {
  CurrentLineIndex = 0;
  SyncLyrics.clear();
  const QByteArray frame = Read_Sylt_Frame(CurrentSong.filename);
  if (frame.size() < 5) return false;
  SyncLyrics = ParseSyltFrame(frame);
  SyncLyricCount = int(SyncLyrics.size());
  if (SyncLyricCount >= 2 && SyncLyricCount <= kMaxLinedEntries) FillLyricLinesFromEntries();
  return frame.startsWith(kSylt);
}

QByteArray Read_Geob_Frame(const QString& fileName) {
  try {
    const QByteArray head = ReadFileRange(fileName, 0, kGeobSearchBytes);
    const std::int32_t g = PosInBytes(head, QByteArrayLiteral("GEOB"));
    LogInt(QStringLiteral("Geob Inizio"), g);
    if (g <= 0) return {};
    // The size follows the four-letter id: with g = 101 the id is at offset 100 and the size at
    // 104. It is read as synchsafe whatever the tag's version.
    const std::int64_t size = sizeAt(head, g - 1 + 4, true);
    const std::int32_t p = std::max(FindBytes(head, QByteArrayLiteral("ZAIMP3"), g - 1), 0);
    if (size < 0 || p <= 0) return {};
    // An end beyond the file is cut by ReadFilePortion, and an end before the start gives an empty
    // result.
    return ReadFilePortion(fileName, std::int64_t(p) + 268, std::int64_t(p) + size - 5);
  } catch (const std::exception& e) {
    logException("Read_Geob_Frame", e);
    return {};
  }
}

}  // namespace zv
