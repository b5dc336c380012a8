// The producer's lyrics block reader, plain and scrambled lines.
// Measured 1,471 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the clear of
// all 10,000 display lines per input and ASan's allocator.
#include "lyrics/lyric_lines.h"
#include "lyrics/producer_blocks.h"
#include "producer_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  fuzz::eachFile(data, size, false, [](const QString& file) {
    ClearLyricLines();
    GET_AUDIO_KARAOKE_MLIVE_MODE2(file, false);
  });
  return 0;
}
