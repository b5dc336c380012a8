/*
 * Answers the player core's library calls by forwarding each one to the open list, the selection
 * routines, the slot flags or the song settings and events code. The layer keeps no copy of
 * anything, so an answer reflects the shared state at the moment of the call.
 */
#include "library/lists/library_layer.h"

#include "library/files/song_events.h"
#include "library/files/song_settings_db.h"
#include "library/files/song_settings_file.h"
#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"

namespace zv {

int TLibraryLayer::ListSongCount() { return int(CurrentListSongs.size()); }

int TLibraryLayer::SelectedSongIndex() { return GetCurrentSongIndex(); }

SongRow TLibraryLayer::SongAt(int index) {
  if (index < 0 || index >= int(CurrentListSongs.size())) return {};
  const TZonvaleSong& song = CurrentListSongs[std::size_t(index)];
  return SongRow{song.ID, song.Filename, song.Title, song.Singer, song.Author};
}

// The zv:: prefix is needed here and below: inside the class the bare name finds the member
// function, and ShowNextSong would call itself without end.
int TLibraryLayer::CurrentSonglist() { return zv::CurrentSonglist; }
bool TLibraryLayer::SonglistLoop(int slot) { return zv::SonglistLoop[slot]; }
bool TLibraryLayer::SonglistRandom(int slot) { return zv::SonglistRandom[slot]; }
bool TLibraryLayer::SonglistMelodyOff(int slot) { return zv::SonglistMelodyOff[slot]; }
QString TLibraryLayer::SonglistFolder(int slot) { return SonglistFolders[slot]; }
void TLibraryLayer::ShowNextSong() { zv::ShowNextSong(); }
void TLibraryLayer::HideSongList() { zv::HideSongList(); }

// A song of the database keeps its settings in its row, any other song in its settings file.
void TLibraryLayer::LoadSongSettings() {
  if (CurrentSong.id > 0) LoadSongSettingsFromDb(CurrentSong.id);
  else ApplySavedSongSettings();
}

bool TLibraryLayer::LoadSongEvents(const QString& path) { return LoadEvents(path); }
void TLibraryLayer::ClearSongEvents() { ClearEvents(); }

// The layer is built on the first call and lives until the program ends; a repeated call installs
// the same object again.
TLibraryLayer& InstallLibraryLayer() {
  static TLibraryLayer layer;
  InstallLibraryServices(&layer);
  return layer;
}

}  // namespace zv
