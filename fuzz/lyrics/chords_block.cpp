// The producer's chord block.
// Measured 1,142 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by ASan's
// allocator for the chord texts (14%) and the clear of the whole chord timeline (7%).
#include "lyrics/chord_names.h"
#include "lyrics/lyric_queries.h"
#include "lyrics/producer_blocks.h"
#include "producer_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  fuzz::eachFile(data, size, true, [](const QString& file) {
    if (ReadChordsBlock(file)) {
      TransposeChords(1);
      GetChordIndexAt(60000);
    }
  });
  return 0;
}
