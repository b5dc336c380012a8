/*
 * Builds an ID3v2 tag around one SYLT lyrics frame and puts it in front of MP3 audio held in
 * memory. WithSyltFrame drives the work: it has BuildSyltTag make a complete 2.3 tag, walks the
 * song's own tag, and then either sets the new tag before the audio or has rebuiltTag move the
 * SYLT frame in among the frames worth keeping. Where no old frames stay, the audio's start comes
 * from the frame sync search, otherwise from the end the old tag states.
 */
#include "editor/mp3_sylt.h"

#include "lyrics/id3_frames.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/text/code_page.h"

namespace zv {
namespace {

// Both tag builders end with this many zeros. BuildSyltTag's constants 266 and 276 include it, so
// they must change together.
constexpr int kPadding = 256;
// Milliseconds, nearly 28 hours, so the signature entry comes after the syllables of a song of
// ordinary length.
constexpr std::uint32_t kSignatureTime = 99999999;
const QByteArray kSyltId = QByteArrayLiteral("SYLT");

// The leading tag gives way to the audio from its first frame sync on (the way StripID3v2 cuts).
QByteArray withoutLeadingTag(const QByteArray& song) {
  const std::int64_t first = FindFirstMpegFrame(song);
  return first > 0 ? song.mid(qsizetype(first)) : song;
}

// The tag's frames other than SYLT, byte for byte, and the new SYLT frame, under a header of the tag's
// own version.
QByteArray rebuiltTag(const TId3Tag& tag, const std::vector<const TId3Frame*>& keep, const QByteArray& syltTag) {
  QByteArray frames;
  // The offsets count within tag.data, not within the song; the 10 is the frame header, which
  // f->size leaves out.
  for (const TId3Frame* f : keep) AppendBytes(frames, tag.data.mid(f->at, qsizetype(10 + f->size)));
  if (!syltTag.isEmpty()) {
    // BuildSyltTag's frame: header at 10, body size plain at 14; a 2.4 tag states it synchsafe.
    const std::uint32_t bodySize = (std::uint32_t(std::uint8_t(syltTag[14])) << 24 | std::uint32_t(std::uint8_t(syltTag[15])) << 16 |
                                    std::uint32_t(std::uint8_t(syltTag[16])) << 8 | std::uint32_t(std::uint8_t(syltTag[17])));
    QByteArray frame = syltTag.mid(10, qsizetype(10 + bodySize));
    // A body of 200 bytes is 00 00 00 C8 in a 2.3 frame but 00 00 01 48 in a 2.4 one, as each byte
    // carries 7 bits.
    if (tag.version == 4) frame.replace(4, 4, SynchsafeBytes(bodySize));
    AppendBytes(frames, frame);
  }
  AppendZeros(frames, kPadding);
  QByteArray out = QByteArrayLiteral("ID3");
  AppendByte(out, std::uint8_t(tag.version));
  AppendByte(out, 0);
  // Zero flags: the frames follow the header directly, without unsynchronisation, extended header
  // or footer.
  AppendByte(out, 0);
  AppendBytes(out, SynchsafeBytes(std::uint32_t(frames.size())));
  AppendBytes(out, frames);
  return out;
}

}  // namespace

void AppendBytes(QByteArray& buffer, const QByteArray& bytes) { buffer.append(bytes); }
void AppendByte(QByteArray& buffer, std::uint8_t byte) { buffer.append(char(byte)); }
void AppendZeros(QByteArray& buffer, qsizetype count) {
  if (count > 0) buffer.append(count, '\0');
}

QByteArray BE32Bytes(std::uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
  return b;
}

// Four bytes hold 28 bits; higher bits of the value are dropped.
QByteArray SynchsafeBytes(std::uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (21 - 7 * i)) & 0x7F);
  return b;
}

std::uint32_t SynchsafeDecode(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return (std::uint32_t(a) << 21) + (std::uint32_t(b) << 14) + (std::uint32_t(c) << 7) + std::uint32_t(d);
}

QByteArray BuildSyltTag(const std::vector<TSyllableEntry>& Entries, bool AddSignature) {
  QByteArray e;
  bool pendingBreak = false;
  for (const TSyllableEntry& entry : Entries) {
    if (entry.Text == u"\n") {
      pendingBreak = true;
      continue;
    }
    if (entry.Text.isEmpty()) continue;
    // A break is held back and written as a LF before the next syllable's text, so breaks in a row
    // become one and a break after the last syllable adds nothing here. The break's own time is
    // not used.
    if (pendingBreak) {
      AppendByte(e, 0x0A);
      pendingBreak = false;
    }
    AppendBytes(e, ToCodePageBytes(entry.Text));
    AppendByte(e, 0);
    AppendBytes(e, BE32Bytes(entry.Pos == 0 ? 1 : entry.Pos));
  }
  // A break before the first syllable would otherwise open the lyrics with an empty line.
  if (!e.isEmpty() && e[0] == '\x0A') e.remove(0, 1);

  QByteArray t;
  AppendByte(t, 0x0A);
  if (AddSignature) {
    AppendBytes(t, QByteArrayLiteral("Syncro by Zonvale  "));
    AppendByte(t, 0);
    AppendBytes(t, BE32Bytes(kSignatureTime));
    AppendByte(t, 0x0A);
  }
  // The frame's body size: 35 is encoding 1, language 3, time format 1, content type 1,
  // description 28 and its zero byte 1. The tag size adds the 10-byte frame header and the
  // padding, hence f + 266; another description length changes the 35.
  const std::uint32_t f = std::uint32_t(35 + e.size() + t.size());

  QByteArray tag = QByteArrayLiteral("ID3");
  tag.reserve(qsizetype(f) + 276);
  AppendByte(tag, 3);
  AppendByte(tag, 0);
  AppendByte(tag, 0);
  AppendBytes(tag, SynchsafeBytes(f + 266));
  AppendBytes(tag, kSyltId);
  AppendBytes(tag, BE32Bytes(f));
  AppendZeros(tag, 2);
  AppendByte(tag, 0);  // text encoding: the 8-bit code page
  AppendBytes(tag, QByteArrayLiteral("XXX"));
  AppendByte(tag, 2);  // absolute milliseconds
  AppendByte(tag, 1);  // lyrics
  AppendBytes(tag, QByteArrayLiteral("Converted from Zonvale vX.00"));
  AppendByte(tag, 0);
  AppendBytes(tag, e);
  AppendBytes(tag, t);
  AppendZeros(tag, kPadding);
  return tag;
}

std::int64_t ID3v2TagSize(const QByteArray& Data, std::int64_t Pos) {
  if (Pos < 0 || Data.size() < Pos + 10 || QByteArrayView(Data).sliced(qsizetype(Pos), 3) != "ID3") return 0;
  const auto at = [&](std::int64_t i) { return std::uint8_t(Data[qsizetype(Pos + i)]); };
  std::int64_t size = std::int64_t(SynchsafeDecode(at(6), at(7), at(8), at(9))) + 10;
  // The stated size leaves out the 10-byte header, added above, and the footer that this flag
  // announces.
  if (at(5) & 0x10) size += 10;
  return size;
}

std::int64_t FindFirstMpegFrame(const QByteArray& Data) {
  std::int64_t start = 0;
  if (Data.size() > 2 && Data.startsWith("ID3")) start = std::max<std::int64_t>(ID3v2TagSize(Data, 0), 0);
  const auto* d = reinterpret_cast<const std::uint8_t*>(Data.constData());
  // A sync is eleven set bits: FF, then a byte with its top three bits set. The search starts
  // behind the tag because such bytes can occur inside it; a stated size beyond the data ends in
  // -1.
  for (std::int64_t i = start; i + 1 < Data.size(); ++i)
    if (d[i] == 0xFF && d[i + 1] >= 0xE0) return i;
  return -1;
}

bool StripID3v2(const QString& FileName) {
  const QByteArray data = ReadWholeFile(FileName);
  const std::int64_t first = FindFirstMpegFrame(data);
  if (first > 0) ReplaceFileContents(FileName, data.mid(qsizetype(first)));
  return true;
}

int SyllableCount(const std::vector<TSyllableEntry>& entries) {
  int n = 0;
  for (const TSyllableEntry& e : entries)
    if (!e.Text.isEmpty() && e.Text != u"\n") ++n;
  return n;
}

std::optional<QByteArray> WithSyltFrame(const QByteArray& song, const std::vector<TSyllableEntry>& entries) {
  // With fewer than 2 syllables sylt stays empty, and the paths below then only take old SYLT
  // frames out.
  const QByteArray sylt = SyllableCount(entries) >= 2 ? BuildSyltTag(entries, true) : QByteArray();
  const TId3Tag tag = WalkId3Tag(song);
  if (tag.version == 0) return sylt + withoutLeadingTag(song);
  // rebuiltTag copies frames with 10-byte headers, the layout of 2.3 and 2.4; 2.2 has shorter
  // ones.
  const bool rewritable = (tag.version == 3 || tag.version == 4) && tag.complete;
  if (!rewritable) {
    const QString why = tag.version == 3 || tag.version == 4
                            ? QStringLiteral("ID3v2 tag that cannot be walked")
                            : QStringLiteral("ID3v2.%1 tag").arg(tag.version);
    // Kept as it is, the tag would go without the new frame, or keep the old one: not a save.
    if (!sylt.isEmpty() || tag.data.contains(kSyltId)) {
      LogTag(QStringLiteral("SYLT"), why + QStringLiteral(" is not rewritten: the SYLT frame cannot be saved"));
      return std::nullopt;
    }
    LogTag(QStringLiteral("SYLT"), why + QStringLiteral(" kept as it is, no SYLT frame to write"));
    return song;
  }
  // These pointers lead into tag.frames, so tag must stay unchanged until rebuiltTag is done.
  std::vector<const TId3Frame*> keep;
  for (const TId3Frame& f : tag.frames)
    if (f.id != kSyltId) keep.push_back(&f);
  if (keep.empty()) return sylt + withoutLeadingTag(song);
  QByteArray out = rebuiltTag(tag, keep, sylt);
  out.append(QByteArrayView(song).sliced(qsizetype(tag.statedEnd)));
  return out;
}

}  // namespace zv
