// Text of files whose encoding is not declared: the UTF-8 structure test, and decoding as UTF-8 when the
// bytes pass it, else in the 8-bit code page (Windows-1252).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zv {

// Lead bytes and their continuation bytes only: overlong forms and code point ranges are not checked.
bool UTF8IsValid(const QByteArray& bytes);
bool UTF8IsValidRange(const QByteArray& bytes, std::int32_t start, std::int32_t count);

// UTF-8 when the range passes the structure test, the 8-bit code page otherwise.
QString DecodeBytesAutoUTF8(const QByteArray& bytes, std::int32_t start, std::int32_t count);

// A byte-order mark (UTF-8, UTF-16 LE or BE) decides and is skipped; without one, as DecodeBytesAutoUTF8.
// Empty for a missing or empty file; raises FileError when the file exists but cannot be read.
QString LoadTextFileAutoEncoding(const QString& fileName);

}  // namespace zv
