// The per-song settings file (.zvs): the full record, and its texts as the player takes them.
#include "fuzz_file.h"
#include "library/song_settings_file.h"
#include "playback/file_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  try {
    LoadSongSettingsFile(fuzz::writeInput(".zvs", data, size));
  } catch (const FileError&) {
    return 0;
  }
  SettingsText(SongSettings.compat.exfileName);
  SettingsText(SongSettings.valuestr1);
  SettingsText(SongSettings.valuestr2);
  return 0;
}
