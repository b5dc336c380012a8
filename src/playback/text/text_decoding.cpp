/*
 * Turns bytes of undeclared encoding into text. Loading a file looks for a byte-order mark first
 * and otherwise hands all bytes to the range decoder, which takes UTF-8 or the code page according
 * to the structure test. The range functions clamp start and count before they touch the data, and
 * no state is kept between calls.
 */
#include "playback/text/text_decoding.h"

#include "playback/files/whole_file.h"
#include "playback/text/code_page.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace zv {
namespace {

// The part of [start, start + count) that lies inside the array.
std::pair<qsizetype, qsizetype> clampRange(const QByteArray& bytes, std::int32_t start, std::int32_t count) {
  // The start is clamped first because the room left for the count depends on it: with 10 bytes,
  // start 8 and count 5 give {8, 2}. A negative start becomes 0 without shortening the count.
  const qsizetype s = std::clamp<qsizetype>(start, 0, bytes.size());
  const qsizetype n = std::clamp<qsizetype>(count, 0, bytes.size() - s);
  return {s, n};
}

// The top bits of a lead byte tell how many continuation bytes (10xxxxxx) must follow. Empty input
// and plain ASCII pass.
bool structureValid(const unsigned char* p, qsizetype n) {
  qsizetype i = 0;
  while (i < n) {
    const unsigned char lead = p[i++];
    int follow;
    if (lead < 0x80) continue;
    if ((lead & 0xe0) == 0xc0) follow = 1;
    else if ((lead & 0xf0) == 0xe0) follow = 2;
    else if ((lead & 0xf8) == 0xf0) follow = 3;
    else return false;
    // A sequence cut off by the end fails the test, so a range that ends inside a character is
    // decoded wholly in the code page.
    if (n - i < follow) return false;
    for (int k = 0; k < follow; ++k)
      if ((p[i++] & 0xc0) != 0x80) return false;
  }
  return true;
}

QString decodeUtf16(const QByteArray& bytes, qsizetype from, QStringDecoder::Encoding encoding) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes).sliced(from));
}

}  // namespace

bool UTF8IsValid(const QByteArray& bytes) {
  return structureValid(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
}

bool UTF8IsValidRange(const QByteArray& bytes, std::int32_t start, std::int32_t count) {
  const auto [s, n] = clampRange(bytes, start, count);
  return structureValid(reinterpret_cast<const unsigned char*>(bytes.constData()) + s, n);
}

QString DecodeBytesAutoUTF8(const QByteArray& bytes, std::int32_t start, std::int32_t count) {
  const auto [s, n] = clampRange(bytes, start, count);
  const char* p = bytes.constData() + s;
  if (structureValid(reinterpret_cast<const unsigned char*>(p), n)) return QString::fromUtf8(p, n);
  return FromCodePageBytes(p, n);
}

QString LoadTextFileAutoEncoding(const QString& fileName) {
  // Also returns empty for a folder, before any read is tried.
  if (!QFileInfo(fileName).isFile()) return {};
  const QByteArray bytes = ReadWholeFile(fileName);
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
  if (bytes.startsWith("\xFF\xFE")) return decodeUtf16(bytes, 2, QStringDecoder::Utf16LE);
  if (bytes.startsWith("\xFE\xFF")) return decodeUtf16(bytes, 2, QStringDecoder::Utf16BE);
  return DecodeBytesAutoUTF8(bytes, 0, std::int32_t(std::min<qsizetype>(bytes.size(), INT32_MAX)));
}

}  // namespace zv
