// ID3v2 SYLT and GEOB frames: the input is the start of an MP3 file.
// Measured 4,651 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the clear of
// all 10,000 display lines per input and the input's round trip through a file.
#include "fuzz_file.h"
#include "lyrics/id3_frames.h"
#include "lyrics/lyric_lines.h"
#include "playback/state/player_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  ParseSyltFrame(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  CurrentSong.filename = fuzz::writeInput(".mp3", data, size);
  ClearLyricLines();
  ReadSyltLyrics();
  Read_Geob_Frame(CurrentSong.filename);
  return 0;
}
