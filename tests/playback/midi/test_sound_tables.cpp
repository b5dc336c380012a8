// The sound remap table and the fixed instrument names.
#include "playback/midi/instrument_names.h"
#include "playback/midi/sound_remap.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// 96 records of 256 bytes; `fill(record, entry, drums)` gives each entry's four bytes.
std::vector<std::uint8_t> remapFile(std::size_t size,
                                    const std::function<RemappedSound(int, int, bool)>& fill) {
  // Bytes that no entry covers stay 255, such as the ten past the last record in a file of 96 *
  // 256 + 10.
  std::vector<std::uint8_t> bytes(size, 255);
  for (int r = 0; r < 96; ++r)
    for (int e = 0; e < 32; ++e)
      for (int half = 0; half < 2; ++half) {
        // Each record has 32 melodic entries in its first 128 bytes and 32 drum entries in the
        // rest. Drum entry 3 of record 2 starts at 512 + 128 + 12 = 652.
        const std::size_t at = std::size_t(r * 256 + half * 128 + e * 4);
        // An entry is written whole or not at all, so a size that cuts one in two never writes
        // past the end. At 24575 bytes the last entry, at 24572, is skipped.
        if (at + 4 > size) continue;
        const RemappedSound s = fill(r, e, half == 1);
        bytes[at] = s.inPCG;
        bytes[at + 1] = s.inMSB;
        bytes[at + 2] = s.outPCG;
        bytes[at + 3] = s.outMSB;
      }
  return bytes;
}

TEST(SoundRemapTest, LaterRecordsOverwriteTheEntriesTheyShare) {
  test::TempDir dir;
  const std::string path = dir.file("sremap.ini");
  // Entry e of record r says "r+e, r -> e, drums": the survivor of each table slot names its record.
  test::writeBytes(path, remapFile(96 * 256, [](int r, int e, bool drums) {
    return RemappedSound{std::uint8_t(r + e), std::uint8_t(drums ? 1 : 0), std::uint8_t(r), std::uint8_t(e)};
  }));
  // Record r's entry e lands in slot r + e, so neighbouring records overlap. Records 69 to 95 all
  // reach slot 100; the last one wins with entry 5, hence 95 and 5 below.
  ASSERT_TRUE(LoadSoundRemap(QString::fromStdString(path)));
  // Entry k < 96 holds the first entry of record k; entries 96..126 come from record 95; 127 is empty.
  EXPECT_EQ(SoundRemapMelodic[5].outPCG, 5);
  EXPECT_EQ(SoundRemapMelodic[5].outMSB, 0);
  EXPECT_EQ(SoundRemapMelodic[100].outPCG, 95);
  EXPECT_EQ(SoundRemapMelodic[100].outMSB, 5);
  // The highest slot reached is 95 + 31 = 126, so this one keeps its empty mark of 255.
  EXPECT_EQ(SoundRemapMelodic[127].inPCG, 255);
  // The input bank is 1 only in the drum half, which shows that the halves went to separate
  // tables.
  EXPECT_EQ(SoundRemapDrums[7].inMSB, 1);
}

TEST(SoundRemapTest, LookupTakesTheFirstMatchOfItsTableOnly) {
  test::TempDir dir;
  const std::string path = dir.file("sremap.ini");
  // The ten extra bytes check that a file longer than the 96 records still loads.
  test::writeBytes(path, remapFile(96 * 256 + 10, [](int r, int e, bool drums) {
    // Only entry 0 carries a rule, because no later record overwrites it: the two rules end up in
    // slots 3 and 9.
    if (drums || e != 0) return RemappedSound{};
    if (r == 3) return RemappedSound{25, 0, 27, 8};
    if (r == 9) return RemappedSound{25, 0, 40, 1};  // same input further down: loses
    return RemappedSound{};
  }));
  ASSERT_TRUE(LoadSoundRemap(QString::fromStdString(path)));
  struct Case {
    int program, bank;
    bool drums;
    int outProgram, outBank;
  } cases[] = {{25, 0, false, 27, 8}, {25, 0, true, 25, 0}, {26, 0, false, 26, 0}, {25, 1, false, 25, 1}};
  for (const auto& c : cases) {
    const SoundRemapOut out = LookupSoundRemap(c.program, c.bank, c.drums);
    EXPECT_EQ(out.PCG, c.outProgram) << c.program << "/" << c.bank << " drums " << c.drums;
    EXPECT_EQ(out.MSB, c.outBank);
  }
}

TEST(SoundRemapTest, ShortOrMissingFileLoadsNothing) {
  test::TempDir dir;
  const std::string path = dir.file("sremap.ini");
  // One byte short of 96 * 256 = 24576. Every entry written turns program 1 into 2, so a partly
  // loaded table would show in the lookup.
  test::writeBytes(path, remapFile(24575, [](int, int, bool) { return RemappedSound{1, 0, 2, 0}; }));
  EXPECT_FALSE(LoadSoundRemap(QString::fromStdString(path)));
  EXPECT_EQ(LookupSoundRemap(1, 0, false).PCG, 1);
  EXPECT_FALSE(LoadSoundRemap(QString::fromStdString(dir.file("none.ini"))));
  EXPECT_EQ(SoundRemapMelodic[0].inPCG, 255);
}

TEST(InstrumentNamesTest, GeneralMidiNamesAndKits) {
  FillPatchNames();
  EXPECT_EQ(PatchNames[0], "Grand Piano");
  // The index is program * 256 + bank, so this is program 127 at bank 0.
  EXPECT_EQ(PatchNames[127 * 256], "Gun Shot");
  EXPECT_EQ(PatchNames[25 * 256], "Steel Guitar");
  EXPECT_EQ(DrumKitNames[9], "* UNKNOWN KIT");
  EXPECT_EQ(DrumKitNames[25], "TR 808 Kit");
  EXPECT_EQ(DrumKitNames[127], "CM 64/CM 32L");
}

TEST(InstrumentNamesTest, FamilyRowLookup) {
  // The table is global, so rows left by an earlier test could match the lookups below.
  ClearInstrumentFamilyTable();
  // The row comes first and the family second; column 128 holds the drum kits. The lookup takes
  // the family first and returns the row.
  InstrumentFamilyTable[3][2] = {17, 8};
  InstrumentFamilyTable[0][128] = {25, 0};
  EXPECT_EQ(FindInstrumentFamilyRow(2, 17, 8), 3);
  EXPECT_EQ(FindInstrumentFamilyRow(128, 25, 0), 0);
  // The program matches but the bank does not, and a row needs both.
  EXPECT_EQ(FindInstrumentFamilyRow(2, 17, 0), -1);
  EXPECT_EQ(FindInstrumentFamilyRow(200, 17, 8), -1);
}

}  // namespace
}  // namespace zv
