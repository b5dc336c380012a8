// The producer's lyrics with their syllable timing, as song start reads them.
#include "lyrics/lyric_lines.h"
#include "lyrics/lyric_queries.h"
#include "lyrics/producer_blocks.h"
#include "playback/player_state.h"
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
