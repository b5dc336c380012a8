// Whole-file reads and safe rewrites for the block helpers: a file is replaced only by a complete new copy.
#pragma once

#include <QByteArray>
#include <QString>

namespace zv {

// Raises FileError naming the file when it cannot be opened or read.
QByteArray ReadWholeFile(const QString& fileName);

// Writes `bytes` to a temporary file beside `fileName` and renames it over the old file only when all of
// it was written; raises FileError otherwise, leaving the old file as it was.
void ReplaceFileContents(const QString& fileName, const QByteArray& bytes);

}  // namespace zv
