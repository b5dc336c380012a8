// Sync-text blocks: the pair parser on raw text, the readers on the input as a song file's tail, and the
// model's consumers on whatever they produced.
// Measured 833 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by ASan's allocator
// and quarantine (20%) for the strings the readers and their consumers make.
#include "fuzz_file.h"
#include "lyrics/chord_names.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/lyric_queries.h"
#include "lyrics/sync_text_reader.h"
#include "playback/state/player_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  ParseSyncTextPairs(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));

  CurrentSong.filename = fuzz::writeInput(".mp3", data, size);
  ClearLyricLines();
  if (ReadSyncTextLyrics(false)) {
    SyncLyricCount = int(SyncLyrics.size());
    WrapSyncLyrics();
    BuildSyllableTimes();
    NextSyllableCursor = 0;
    for (int t : {0, 1000, 100000, 99999999}) {
      GetSungTextAt(t);
      NextSyllableWait(t);
    }
  }
  if (ReadSyncTextChords(false)) {
    TransposeChords(3);
    TransposeChords(-5);
    NextChordCursor = 0;
    for (int t : {0, 5000, 2000000000}) {
      GetChordIndexAt(t);
      NextChordWait(t);
    }
  }
  return 0;
}
