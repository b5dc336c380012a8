// The per-song events file (.zgev): the timeline read, sorted and its texts decoded.
// Measured 9,031 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the input's
// round trip through a file and the code-page decoding of its texts.
#include "fuzz_file.h"
#include "library/files/song_events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  ClearEvents();
  if (!LoadEvents(fuzz::writeInput(".zgev", data, size))) return 0;
  Sort_Events();
  for (const TZonvaleEvent& e : SongEvents) (void)e.Text();
  return 0;
}
