// Text and byte blocks inside song files (sync text, Lyrics3 and chord blocks, ID3 neighbours): finding a
// block between its markers, reading it, removing it, and inserting bytes. Markers are 8-bit code page
// texts. The routines work on the whole file in memory (the text section reader on its window only); a
// changed file is written to a temporary file and renamed over the song only when all of it was written.
// Failures to read or write raise FileError.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zv {

// The 1-based position of the first `pattern` that starts at the 0-based index `start` or later; -1 when
// there is none or the pattern is empty.
std::int32_t FindBytes(const QByteArray& data, const QByteArray& pattern, std::int32_t start);

// The text between `startTag` and `endTag` in a window of the file: its last tailKB KiB (the whole file when
// it is not longer), or its first headKB KiB when tailKB is 0, or the whole file when both are 0. The window
// is decoded as UTF-8 when valid, else in the code page. With an end tag the text starts after the start
// tag and runs for (end position - start position - end tag length) characters, so with an end tag one
// character longer than the start tag it stops one character short of the end tag, as the writers of those
// blocks expect. Without an end tag it runs from the start tag itself to the end of the window.
// Empty when a marker is missing or the section is shorter than minLen.
QString ReadFileTagSection(const QString& fileName, const QString& startTag, const QString& endTag,
                           std::int32_t tailKB, std::int32_t minLen, std::int32_t headKB);

// The bytes of a section, searched over the whole file. With an end tag: the run from two bytes past the
// start tag's last byte through the first byte of the end tag (the block readers rely on this exact run),
// when the markers lie more than 20 bytes apart. Without one: from the start tag's second byte to the end.
// minFileKB > 0 returns nothing for a file of that size or less, and then needs an end tag.
QByteArray ReadFileByteSection(const QString& fileName, const QString& startTag, const QString& endTag,
                               std::int32_t minFileKB);
// The same section of bytes already read (a reader that takes several sections of one file reads it once).
QByteArray ByteSectionIn(const QByteArray& bytes, const QString& startTag, const QString& endTag,
                         std::int32_t minFileKB);

// Removes the first block from startTag through the end of the endTag after it; true when one was removed.
bool RemoveFileTagBlock(const QString& fileName, const QString& startTag, const QString& endTag);
// RemoveFileTagBlock `count` times; how many of those calls removed a block.
std::int32_t RemoveFileTagBlocks(const QString& fileName, const QString& startTag, const QString& endTag,
                                 std::int32_t count);

// Cuts the file just before the first `tag` when the tail from the tag on is minTail..maxTail bytes long.
bool TruncateFileAtTag(const QString& fileName, const QString& tag, std::int64_t minTail, std::int64_t maxTail);

// The file becomes its first `position` bytes, `bytes`, then the rest. Empty bytes: true, file untouched;
// a position below 0 or past the end: false. A position equal to the size appends.
bool InsertBytesIntoFile(const QString& fileName, const QByteArray& bytes, std::int64_t position);

// Inserts the text in the code page at the end of the file, or in front of a trailing 128-byte ID3v1 tag
// unless ignoreId3v1 is set.
bool AppendTextToFile(const QString& fileName, const QString& text, bool ignoreId3v1);

// The same steps on bytes already read, for a caller that changes one file in several steps and writes
// it once.
bool RemoveTagBlockIn(QByteArray& bytes, const QString& startTag, const QString& endTag);
std::int32_t RemoveTagBlocksIn(QByteArray& bytes, const QString& startTag, const QString& endTag, std::int32_t count);
bool TruncateAtTagIn(QByteArray& bytes, const QString& tag, std::int64_t minTail, std::int64_t maxTail);
void AppendTextIn(QByteArray& bytes, const QString& text, bool ignoreId3v1);

// Raises FileError when the file cannot be opened.
std::int64_t GetFileSizeBytes(const QString& fileName);

}  // namespace zv
