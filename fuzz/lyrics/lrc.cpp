// Timed-lines files: the line parser on raw text and the file reader (encoding detection included).
// Measured 2,600 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by ASan's
// allocator (11%) and the clear of all 10,000 display lines between inputs (11%).
#include "fuzz_file.h"
#include "lyrics/lrc_reader.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/lyric_queries.h"
#include "playback/state/player_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  ParseTimedLyricText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  ClearLyricLines();
  if (ReadTimedLyricLines(fuzz::writeInput(".lrc", data, size), true)) {
    BuildSyllableTimes();
    GetSungTextAt(60000);
  }
  return 0;
}
