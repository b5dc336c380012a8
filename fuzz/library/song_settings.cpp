// The per-song settings file (.zvs) as the player takes it when a song starts: the store folder is the
// input's folder and the current song is named so that the input is its plain settings file.
#include "fuzz_file.h"
#include "library/song_settings_file.h"
#include "playback/paths.h"
#include "playback/player_state.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const QFileInfo input(fuzz::writeInput(".zvs", data, size));
  StoreFolder = input.absolutePath();
  CurrentSong.filename = QStringLiteral("/songs/list01/") + input.completeBaseName();
  ApplySavedSongSettings();
  return 0;
}
