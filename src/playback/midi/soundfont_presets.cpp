/*
 * Walks the RIFF chunks of a SoundFont held in memory to its preset headers and rewrites the
 * preset and bank numbers there. The search hands back a pointer into the caller's own bytes, so
 * the renumbering edits that buffer directly and its size never changes.
 */
#include "soundfont_presets.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

// The preset headers ("phdr" in the "pdta" list), or null.
std::uint8_t* findPresetHeaders(std::vector<std::uint8_t>& sf, std::uint32_t& size) {
  if (sf.size() < 12 || std::memcmp(sf.data(), "RIFF", 4) || std::memcmp(sf.data() + 8, "sfbk", 4)) return nullptr;
  std::size_t pos = 12;
  while (pos + 12 <= sf.size()) {
    const std::uint32_t len = le32(&sf[pos + 4]);
    if (!std::memcmp(&sf[pos], "LIST", 4) && !std::memcmp(&sf[pos + 8], "pdta", 4)) {
      std::size_t sub = pos + 12;
      const std::size_t end = std::min(sf.size(), pos + 8 + std::size_t(len));
      while (sub + 8 <= end) {
        const std::uint32_t sublen = le32(&sf[sub + 4]);
        if (!std::memcmp(&sf[sub], "phdr", 4) && sub + 8 + sublen <= end) {
          size = sublen;
          return &sf[sub + 8];
        }
        // RIFF pads a chunk of odd length with one byte its length leaves out: a length of 5 moves
        // on by 8 + 5 + 1 = 14.
        sub += 8 + std::size_t(sublen) + (sublen & 1);
      }
      return nullptr;
    }
    pos += 8 + std::size_t(len) + (len & 1);
  }
  return nullptr;
}

}  // namespace

bool RenumberSoundFontPresets(std::vector<std::uint8_t>& sf, int bankOffset, int kitOffset) {
  std::uint32_t size = 0;
  std::uint8_t* phdr = findPresetHeaders(sf, size);
  if (!phdr) return false;
  // 38-byte records; the last one is the terminal record and keeps its numbers.
  for (std::uint32_t off = 0; off + 2 * 38 <= size; off += 38) {
    std::uint8_t* rec = phdr + off;
    const int preset = le16(rec + 20), bank = le16(rec + 22);
    if (bank == 128) {
      // A kit that would pass 127 keeps its number: with an offset of 72, kit 55 becomes 127 and
      // kit 56 stays.
      if (kitOffset && preset + kitOffset <= 127) put16(rec + 20, std::uint16_t(preset + kitOffset));
    } else if (bankOffset && bank + bankOffset <= 127) {
      // Melodic presets keep their program and change only the bank.
      put16(rec + 22, std::uint16_t(bank + bankOffset));
    }
  }
  return true;
}

}  // namespace zv
