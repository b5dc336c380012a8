// The producer's chord block.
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
