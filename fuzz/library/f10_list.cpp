// The F10 list files: the working list and the named lists in both formats, as the list window loads them.
// Measured 8,387 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the input's
// round trip through a file (open, stat, read, close: 15%) and ASan's allocator.
#include "fuzz_file.h"
#include "library/lists/f10_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const QString file = fuzz::writeInput(".f10", data, size);
  LOAD_F10(file, false);
  LOAD_F10(file, true);
  return 0;
}
