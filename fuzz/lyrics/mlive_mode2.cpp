// The producer's lyrics block reader, plain and scrambled lines.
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
