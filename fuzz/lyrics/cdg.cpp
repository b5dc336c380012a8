// The CD+G reader: the first 24 bytes as one packet run on its own (mode forced to graphics, so every
// instruction is reached), then the whole input as a ".cdg" file played to its end. Below 10,000 inputs
// a second: every input paints the whole screen (65,000 pixels) several times, since a reset marks it all
// changed; the pixel loop is left out of the coverage (coverage_ignore.txt) but not out of ASan.
// Measured 161 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the whole-screen
// paints (72%).
#include "fuzz_file.h"
#include "lyrics/cdg_decoder.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  if (CdgWorkBitmap.isNull()) CdgCreateBitmaps();
  CdgReset();
  if (size >= sizeof(CdgPacket)) {
    std::memcpy(&CdgPacketBuf, data, sizeof(CdgPacket));
    CdgPacketBuf.command = 9;
    CdgExecPacket();
    CdgPaintChanges();
  }
  if (CdgOpen(fuzz::writeInput(".cdg", data, size))) {
    // Packets run at 300 a second: the whole input, with a seek back halfway.
    const int endMs = int(size / sizeof(CdgPacket) / 3 + 1) * 10;
    CdgAdvance(endMs / 2);
    CdgReset();
    CdgRewind();
    CdgAdvance(endMs);
    CopyBitmapRect(CdgWorkBitmap, CdgBitmap, 0, 0, 0, 16, CdgWidth, CdgHeight);
    CdgClose();
  }
  return 0;
}
