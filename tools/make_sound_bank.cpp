// Build tool: turns a SoundFont into one of the program's scrambled bank files, optionally moving
// its melodic presets to other bank numbers and its drum kits to other kit numbers.
//   make_sound_bank <in.sf2> <out.gsf2> [--bank-offset N] [--kit-offset N]
#include "playback/midi/bank_scramble.h"
#include "playback/midi/soundfont_presets.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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
  if (!zv::RenumberSoundFontPresets(sf, bankOffset, kitOffset)) {
    std::cerr << "make_sound_bank: " << argv[1] << " is not a SoundFont\n";
    return 1;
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
