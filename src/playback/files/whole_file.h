// Whole-file reads and safe rewrites for the block helpers: a file is replaced only by a complete new copy.
#pragma once

#include <QByteArray>
#include <QString>

namespace zv {

// Raises FileError naming the file when it cannot be opened or read.
QByteArray ReadWholeFile(const QString& fileName);
// `length` bytes from the 0-based offset `from` (fewer at the end of the file); raises like ReadWholeFile.
QByteArray ReadFileRange(const QString& fileName, qint64 from, qint64 length);

// Writes `bytes` to a temporary file beside `fileName` and renames it over the old file only when all of
// it was written; raises FileError otherwise, leaving the old file as it was.
void ReplaceFileContents(const QString& fileName, const QByteArray& bytes);
// The same for a scratch copy the program makes again whenever it needs it (a song unpacked from its zip
// at each start): renamed whole as well, but without waiting for the disk, since a power cut loses
// nothing that cannot be made again.
void ReplaceScratchFile(const QString& fileName, const QByteArray& bytes);

// A damaged file may still hold what the user wants back: it is renamed to "<file>.bad" (replacing an older
// one), never deleted; the outcome is logged under `tag`. False when it could not be renamed.
bool KeepDamagedFile(const QString& fileName, const QString& tag);

}  // namespace zv
