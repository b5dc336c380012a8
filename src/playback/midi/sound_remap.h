// The sound remap table "sremap.ini": programs and banks a song asks for, played as others.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace zv {

struct RemappedSound {
  std::uint8_t inPCG = 255, inMSB = 255, outPCG = 255, outMSB = 255;  // 255 in inPCG/inMSB: empty
};
struct SoundRemapOut {
  std::uint8_t PCG = 0, MSB = 0;
};

inline std::array<RemappedSound, 128> SoundRemapMelodic;
inline std::array<RemappedSound, 128> SoundRemapDrums;
inline QString SoundRemapFilePath;

void ClearSoundRemap();
// Reads 96 records of 256 bytes; any failure leaves both tables empty. True when read.
bool LoadSoundRemap(const QString& path);
SoundRemapOut LookupSoundRemap(int program, int bankMsb, bool drums);

}  // namespace zv
