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

// The key of the 8-byte word at `word`: one mixed key per eight words, rotated for each of them
// (cheap enough to undo at the speed the synth reads a bank).
inline std::uint64_t BankWordKey(std::uint64_t blockKey, std::uint64_t word) {
  const unsigned r = unsigned(word % 8) * 8 + 3;
  return (blockKey << r) | (blockKey >> (64 - r));
}

// Writes the scrambled (or unscrambled) form of `size` bytes of `from`, which stand at `offset` in
// the file, to `to` (they may be one).
inline void ScrambleBankCopy(const std::uint8_t* from, std::uint8_t* to, std::size_t size, std::uint64_t offset = 0) {
  std::size_t i = 0;
  const auto oneByte = [&] {
    const std::uint64_t pos = offset + i, word = pos / 8;
    to[i] = from[i] ^ std::uint8_t(BankWordKey(BankKeyAt(word / 8), word) >> (8 * (pos % 8)));
    ++i;
  };
  while (i < size && (offset + i) % 8 != 0) oneByte();
  std::uint64_t cachedBlock = ~0ull, blockKey = 0;
  // Words up to the next whole block of eight, then whole blocks with their eight keys made at once (the
  // loop the compiler turns into vector code), then the words and bytes left.
  for (; i + 8 <= size && (offset + i) % 64 != 0; i += 8) {
    const std::uint64_t word = (offset + i) / 8;
    std::uint64_t value;
    std::memcpy(&value, from + i, 8);
    value ^= BankWordKey(BankKeyAt(word / 8), word);
    std::memcpy(to + i, &value, 8);
  }
  for (; i + 64 <= size; i += 64) {
    const std::uint64_t key = BankKeyAt((offset + i) / 64);
    std::uint64_t words[8];
    std::memcpy(words, from + i, 64);
    for (unsigned w = 0; w < 8; ++w) words[w] ^= (key << (w * 8 + 3)) | (key >> (64 - (w * 8 + 3)));
    std::memcpy(to + i, words, 64);
  }
  for (; i + 8 <= size; i += 8) {
    const std::uint64_t word = (offset + i) / 8;
    if (word / 8 != cachedBlock) {
      cachedBlock = word / 8;
      blockKey = BankKeyAt(cachedBlock);
    }
    std::uint64_t value;
    std::memcpy(&value, from + i, 8);
    value ^= BankWordKey(blockKey, word);
    std::memcpy(to + i, &value, 8);
  }
  while (i < size) oneByte();
}

inline void ScrambleBankBytes(std::uint8_t* data, std::size_t size) { ScrambleBankCopy(data, data, size); }

}  // namespace zv
