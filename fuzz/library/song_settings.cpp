// The per-song settings file (.zvs) as the player takes it when a song starts: the store folder is the
// input's folder and the current song is named so that the input is its plain settings file.
// Measured 5,634 inputs per CPU second (600 s beside other targets, ASan and UBSan); below 10,000 by the input's
// round trip through a file (the settings are looked up by name) and ASan's allocator.
#include "fuzz_file.h"
#include "library/files/song_settings_file.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const QFileInfo input(fuzz::writeInput(".zvs", data, size));
  StoreFolder = input.absolutePath();
  CurrentSong.filename = QStringLiteral("/songs/list01/") + input.completeBaseName();
  ApplySavedSongSettings();
  return 0;
}
