// Writes CD+G packet files for the tests and the benchmark: one call a packet, 300 packets a second.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

class CdgWriter {
public:
  using Packet = std::array<std::uint8_t, 24>;
  using Rows = std::array<std::uint8_t, 12>;  // six bits per row, bit 5 the leftmost pixel

  void Raw(std::uint8_t command, std::uint8_t instruction, const std::vector<std::uint8_t>& data);
  void Empty(int count = 1);
  void MemoryPreset(int color, int repeat = 0);
  void BorderPreset(int color);
  void Tile(int c0, int c1, int row, int column, const Rows& bits, bool xorMode = false);
  // hcmd/vcmd: 0 none, 1 right/down, 2 left/up.
  void Scroll(bool preset, int color, int hcmd, int hfine, int vcmd, int vfine);
  // Eight 12-bit colours 0xRGB for entries 0..7 (or 8..15).
  void LoadColors(bool high, const std::array<std::uint16_t, 8>& colors);
  // Empty packets up to the packet that runs at `ms`.
  void PadTo(int ms);

  int Count() const { return int(packets_.size()); }
  std::string Bytes() const;
  bool Save(const std::string& path) const;

private:
  std::vector<Packet> packets_;
};

}  // namespace zv::test
