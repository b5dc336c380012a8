// Module Mp3Sylt: the ID3v2.3 tag with one SYLT (synchronised lyrics) frame that the audio saver puts at
// the start of MP3 songs, the MP3 routines that find the audio behind a tag, and the byte-buffer helpers.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

struct TSyllableEntry {
  std::uint32_t Pos = 0;  // ms
  QString Text;           // a single LF is a line break
};

void AppendBytes(QByteArray& buffer, const QByteArray& bytes);
void AppendByte(QByteArray& buffer, std::uint8_t byte);
void AppendZeros(QByteArray& buffer, qsizetype count);
QByteArray BE32Bytes(std::uint32_t value);
QByteArray SynchsafeBytes(std::uint32_t value);  // 7 bits a byte, most significant first
std::uint32_t SynchsafeDecode(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);

// A complete ID3v2.3 tag: header, one SYLT frame (texts in Windows-1252, times in ms, 0 written as 1),
// with the signature entry when addSignature, and 256 bytes of padding.
QByteArray BuildSyltTag(const std::vector<TSyllableEntry>& Entries, bool AddSignature);

// Total length of the ID3v2 tag at pos (footer included); 0 when none starts there.
std::int64_t ID3v2TagSize(const QByteArray& Data, std::int64_t Pos);
// Offset of the first MPEG frame sync behind a leading tag; -1 when there is none.
std::int64_t FindFirstMpegFrame(const QByteArray& Data);
// The file rewritten to begin at its first MPEG frame; untouched without a frame sync. Raises FileError.
bool StripID3v2(const QString& FileName);

// The song's bytes with their SYLT frames replaced: with `entries` holding at least 2 syllables a new
// frame from BuildSyltTag, else none. A leading 2.3/2.4 tag with other frames keeps them byte for byte
// in its own version (unsynchronisation, extended header and footer dropped); a tag of SYLT frames only,
// or none, goes and the new tag takes its place. A tag it does not rewrite (another version, or one that
// cannot be walked) stays as it is when no frame is due and it holds no SYLT frame; otherwise nothing
// (logged): the frame cannot be saved.
std::optional<QByteArray> WithSyltFrame(const QByteArray& song, const std::vector<TSyllableEntry>& entries);

// Entries with a text that is neither empty nor a line break.
int SyllableCount(const std::vector<TSyllableEntry>& entries);

}  // namespace zv
