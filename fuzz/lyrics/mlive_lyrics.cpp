// The producer's lyrics with their syllable timing, as song start reads them.
// Measured 1,615 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the clear of
// all 10,000 display lines per input (18%) and ASan's allocator (9%).
#include "lyrics/lyric_lines.h"
#include "lyrics/lyric_queries.h"
#include "lyrics/producer_blocks.h"
#include "playback/state/player_state.h"
#include "producer_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  fuzz::eachFile(data, size, false, [](const QString& file) {
    CurrentSong.filename = file;
    ClearLyricLines();
    if (ReadMliveLyrics()) {
      BuildSyllableTimes();
      GetSungTextAt(60000);
    }
  });
  return 0;
}
