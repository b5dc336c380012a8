// The byte scramble of the program's sound-bank files: each 8-byte block is XORed with a key drawn
// from its position, so a bank is no plain SoundFont on disk. Applying it twice gives the input back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zv {

inline std::uint64_t BankKeyAt(std::uint64_t block) {
  std::uint64_t x = block * 0x9E3779B97F4A7C15ull + 0x5A17C0DE2D9A41B3ull;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  return x;
}

// Writes the scrambled (or unscrambled) form of `size` bytes of `from`, which stand at `offset` in
// the file, to `to` (they may be one).
inline void ScrambleBankCopy(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::uint64_t offset = 0) {
  std::size_t i = 0;
  const auto oneByte = [&] {
    const std::uint64_t pos = offset + i;
    to[i] = from[i] ^ std::uint8_t(BankKeyAt(pos / 8) >> (8 * (pos % 8)));
    ++i;
  };
  while (i < size && (offset + i) % 8 != 0) oneByte();
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + i, 8);
    word ^= BankKeyAt((offset + i) / 8);
    std::memcpy(to + i, &word, 8);
  }
  while (i < size) oneByte();
}

inline void ScrambleBankBytes(std::uint8_t* data, std::size_t size) { ScrambleBankCopy(data, data, size); }

}  // namespace zv
