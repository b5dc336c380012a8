/*
 * Builds a CD+G stream in memory as 24-byte packets. The drawing calls pack their arguments into
 * data bytes and hand them to Raw, which appends one packet; Empty and PadTo append zeroed ones.
 * Packets keep the order of the calls, so a packet's place in the list sets when it plays.
 */
#include "cdg_writer.h"

#include <fstream>

namespace zv::test {

void CdgWriter::Raw(std::uint8_t command, std::uint8_t instruction, const std::vector<std::uint8_t>& data) {
  Packet p{};
  p[0] = command;
  p[1] = instruction;
  // Data starts at byte 4, and anything past sixteen bytes is dropped; unused bytes stay zero.
  for (std::size_t i = 0; i < data.size() && i < 16; ++i) p[4 + i] = data[i];
  packets_.push_back(p);
}

void CdgWriter::Empty(int count) {
  for (int i = 0; i < count; ++i) packets_.push_back(Packet{});
}

void CdgWriter::MemoryPreset(int color, int repeat) { Raw(9, 1, {std::uint8_t(color), std::uint8_t(repeat)}); }

void CdgWriter::BorderPreset(int color) { Raw(9, 2, {std::uint8_t(color)}); }

void CdgWriter::Tile(int c0, int c1, int row, int column, const Rows& bits, bool xorMode) {
  std::vector<std::uint8_t> d{std::uint8_t(c0), std::uint8_t(c1), std::uint8_t(row), std::uint8_t(column)};
  d.insert(d.end(), bits.begin(), bits.end());
  Raw(9, xorMode ? 38 : 6, d);
}

void CdgWriter::Scroll(bool preset, int color, int hcmd, int hfine, int vcmd, int vfine) {
  Raw(9, preset ? 20 : 24,
      {std::uint8_t(color), std::uint8_t((hcmd << 4) | hfine), std::uint8_t((vcmd << 4) | vfine)});
}

void CdgWriter::LoadColors(bool high, const std::array<std::uint16_t, 8>& colors) {
  std::vector<std::uint8_t> d;
  for (std::uint16_t c : colors) {
    const int r = (c >> 8) & 15, g = (c >> 4) & 15, b = c & 15;
    // Twelve bits are split over two six-bit values: 0xF5A (15, 5, 10) becomes 61 and 26.
    d.push_back(std::uint8_t((r << 2) | (g >> 2)));
    d.push_back(std::uint8_t(((g & 3) << 4) | b));
  }
  Raw(9, high ? 31 : 30, d);
}

void CdgWriter::PadTo(int ms) {
  // Three packets last 10 ms. The division comes first and rounds down, so 25 ms gives 6 packets;
  // a time already passed adds none.
  const int target = ms / 10 * 3;
  if (Count() < target) Empty(target - Count());
}

std::string CdgWriter::Bytes() const {
  std::string out;
  out.reserve(packets_.size() * 24);
  for (const Packet& p : packets_) out.append(reinterpret_cast<const char*>(p.data()), p.size());
  return out;
}

bool CdgWriter::Save(const std::string& path) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = Bytes();
  f.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(f);
}

}  // namespace zv::test
