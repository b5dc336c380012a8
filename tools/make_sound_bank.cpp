// Build tool: turns a SoundFont into one of the program's scrambled bank files, optionally moving
// its melodic presets to other bank numbers and its drum kits to other kit numbers.
//   make_sound_bank <in.sf2> <out.gsf2> [--bank-offset N] [--kit-offset N]
#include "playback/bank_scramble.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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
        sub += 8 + sublen + (sublen & 1);
      }
      return nullptr;
    }
    pos += 8 + len + (len & 1);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_sound_bank <in.sf2> <out.gsf2> [--bank-offset N] [--kit-offset N]\n";
    return 2;
  }
  int bankOffset = 0, kitOffset = 0;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--bank-offset")) bankOffset = std::stoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--kit-offset")) kitOffset = std::stoi(argv[i + 1]);
  }

  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::uint8_t> sf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::uint32_t phdrSize = 0;
  std::uint8_t* phdr = findPresetHeaders(sf, phdrSize);
  if (!phdr) {
    std::cerr << "make_sound_bank: " << argv[1] << " is not a SoundFont\n";
    return 1;
  }
  // 38-byte records; the last one is the terminal record and keeps its numbers.
  for (std::uint32_t off = 0; off + 2 * 38 <= phdrSize; off += 38) {
    std::uint8_t* rec = phdr + off;
    const std::uint16_t preset = le16(rec + 20), bank = le16(rec + 22);
    if (bank == 128) {
      if (kitOffset && preset + kitOffset <= 127) put16(rec + 20, std::uint16_t(preset + kitOffset));
    } else if (bankOffset && bank + bankOffset <= 127) {
      put16(rec + 22, std::uint16_t(bank + bankOffset));
    }
  }

  zv::ScrambleBankBytes(sf.data(), sf.size());
  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(sf.data()), std::streamsize(sf.size()));
    if (!out) {
      std::cerr << "make_sound_bank: cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << "make_sound_bank: cannot replace " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
