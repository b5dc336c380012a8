/*
 * Reads and writes typed fields straight in the record's byte array. The accessors in the class
 * turn a field and an index into an offset, -1 for a missing entry, and the routines here check it
 * before touching a byte. Numbers are built byte by byte, so the host's byte order does not
 * matter.
 */
#include "playback/players/zmt_header.h"

#include "playback/text/code_page.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {
// A field index outside the record reads as empty and writes nothing.
bool inside(int at, int size) { return at >= 0 && size >= 0 && at + size <= Tzmt::kSize; }
}  // namespace

QString Tzmt::text(int at, int size) const {
  if (!inside(at, size)) return {};
  const auto* begin = bytes.data() + at;
  // The search ends with the field, so a text that fills it needs no closing zero.
  const auto* end = std::find(begin, begin + size, std::uint8_t(0));
  return FromCodePageBytes(reinterpret_cast<const char*>(begin), qsizetype(end - begin));
}

void Tzmt::setText(int at, int size, const QString& value) {
  if (!inside(at, size)) return;
  const QByteArray b = ToCodePageBytes(value).left(size);
  // Clears the whole field, or the tail of a longer old text would show behind a shorter new one.
  std::fill(bytes.begin() + at, bytes.begin() + at + size, std::uint8_t(0));
  std::memcpy(bytes.data() + at, b.constData(), std::size_t(b.size()));
}

std::uint32_t Tzmt::get32(int at) const {
  if (!inside(at, 4)) return 0;
  return std::uint32_t(bytes[std::size_t(at)]) | std::uint32_t(bytes[std::size_t(at) + 1]) << 8 |
         std::uint32_t(bytes[std::size_t(at) + 2]) << 16 | std::uint32_t(bytes[std::size_t(at) + 3]) << 24;
}

void Tzmt::set32(int at, std::uint32_t v) {
  if (!inside(at, 4)) return;
  for (int i = 0; i < 4; ++i) bytes[std::size_t(at + i)] = std::uint8_t(v >> (8 * i));
}

std::uint16_t Tzmt::get16(int at) const {
  if (!inside(at, 2)) return 0;
  return std::uint16_t(bytes[std::size_t(at)] | bytes[std::size_t(at) + 1] << 8);
}

void Tzmt::set16(int at, std::uint16_t v) {
  if (!inside(at, 2)) return;
  bytes[std::size_t(at)] = std::uint8_t(v);
  bytes[std::size_t(at) + 1] = std::uint8_t(v >> 8);
}

}  // namespace zv
