// "backsong.ini", the background-music list, read as at start-up and written back.
// Measured 4,679 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the input's
// round trip through two files (read, then written back) and ASan's allocator.
#include "fuzz_file.h"
#include "playback/players/back_songs_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  std::vector<TBackSongs> list;
  if (ReadBackSongList(fuzz::writeInput(".ini", data, size), list) != TBackListRead::Read) return 0;
  // What was read writes back to the same names (the flag is written as 0 by design).
  const QByteArray bytes = BackSongListBytes(list);
  std::vector<TBackSongs> again;
  const QString copy = fuzz::writeInput("-copy.ini", reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        std::size_t(bytes.size()));
  if (ReadBackSongList(copy, again) != TBackListRead::Read || again.size() != list.size()) __builtin_trap();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (again[i].filename != list[i].filename || again[i].filepath != list[i].filepath) __builtin_trap();
  return 0;
}
