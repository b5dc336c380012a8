// The 8-bit code page of strings in our own fixed-layout files and appended text blocks: Windows-1252.
#pragma once

#include <QByteArray>
#include <QString>

namespace zv {

// A character the code page lacks becomes "?".
QByteArray ToCodePageBytes(const QString& text);
QString FromCodePageBytes(const char* data, qsizetype size);
inline QString FromCodePageBytes(const QByteArray& bytes) { return FromCodePageBytes(bytes.constData(), bytes.size()); }

}  // namespace zv
