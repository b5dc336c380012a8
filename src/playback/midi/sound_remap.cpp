#include "sound_remap.h"

#include <QFile>

namespace zv {

namespace {
constexpr int kRecords = 96;
constexpr int kRecordBytes = 256;
constexpr int kEntriesPerHalf = 32;

RemappedSound entryAt(const char* p) {
  return RemappedSound{std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2]), std::uint8_t(p[3])};
}
}  // namespace

void ClearSoundRemap() {
  SoundRemapMelodic.fill(RemappedSound{});
  SoundRemapDrums.fill(RemappedSound{});
}

bool LoadSoundRemap(const QString& path) {
  ClearSoundRemap();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.read(kRecords * kRecordBytes);
  if (data.size() < kRecords * kRecordBytes) return false;
  // Record r covers entries r .. r+31 of both tables, so each later record overwrites the entries
  // it shares with the earlier ones; entry 127 is never reached.
  for (int r = 0; r < kRecords; ++r) {
    const char* rec = data.constData() + r * kRecordBytes;
    for (int e = 0; e < kEntriesPerHalf && r + e < 128; ++e) {
      SoundRemapMelodic[std::size_t(r + e)] = entryAt(rec + e * 4);
      SoundRemapDrums[std::size_t(r + e)] = entryAt(rec + 128 + e * 4);
    }
  }
  return true;
}

SoundRemapOut LookupSoundRemap(int program, int bankMsb, bool drums) {
  const auto& table = drums ? SoundRemapDrums : SoundRemapMelodic;
  for (const auto& e : table)
    if (e.inPCG == program && e.inMSB == bankMsb) return SoundRemapOut{e.outPCG, e.outMSB};
  return SoundRemapOut{std::uint8_t(program), std::uint8_t(bankMsb)};
}

}  // namespace zv
