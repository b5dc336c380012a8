// The names of the synth's instruments and drum kits, and the family lists of the mixer's menus.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace zv {

struct TInstrumentRef {
  std::uint8_t Program = 255;  // 255: an empty entry
  std::uint8_t Bank = 255;
};

// Indexed by program x 256 + bank.
inline std::array<QString, 65536> PatchNames;
// Indexed by kit (program) number.
inline std::array<QString, 256> DrumKitNames;
// Rows 0..255; columns 0..15 the families of eight programs, column 128 the drum kits.
using TInstrumentFamilyRow = std::array<TInstrumentRef, 129>;
inline std::array<TInstrumentFamilyRow, 256> InstrumentFamilyTable;

// General MIDI names at bank 0 and the fixed kit names, for songs played on an external instrument.
void FillPatchNames();

// The row whose entry in `family`'s column is (program, bank); -1 when none.
int FindInstrumentFamilyRow(int family, int program, int bank);

// Every entry of the family table empty.
void ClearInstrumentFamilyTable();

}  // namespace zv
