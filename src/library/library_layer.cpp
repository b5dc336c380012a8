/*
 * Passes queries about the open list and the songlist slots, and two window commands, on to the zv
 * globals and functions. It keeps no copy of the list, so each answer reflects the state at the
 * time of the call.
 */
#include "library/library_layer.h"

#include "library/current_list.h"
#include "library/song_selection.h"
#include "library/songlist_slots.h"

namespace zv {

int TLibraryLayer::ListSongCount() { return int(CurrentListSongs.size()); }

int TLibraryLayer::SelectedSongIndex() { return GetCurrentSongIndex(); }

// An index outside the list gives an empty row.
SongRow TLibraryLayer::SongAt(int index) {
  if (index < 0 || index >= int(CurrentListSongs.size())) return {};
  const TZonvaleSong& song = CurrentListSongs[std::size_t(index)];
  return SongRow{song.ID, song.Filename, song.Title, song.Singer, song.Author};
}

// The zv:: is needed: inside the class the bare name means the method itself.
int TLibraryLayer::CurrentSonglist() { return zv::CurrentSonglist; }
bool TLibraryLayer::SonglistLoop(int slot) { return zv::SonglistLoop[slot]; }
bool TLibraryLayer::SonglistRandom(int slot) { return zv::SonglistRandom[slot]; }
bool TLibraryLayer::SonglistMelodyOff(int slot) { return zv::SonglistMelodyOff[slot]; }
QString TLibraryLayer::SonglistFolder(int slot) { return SonglistFolders[slot]; }
void TLibraryLayer::ShowNextSong() { zv::ShowNextSong(); }
void TLibraryLayer::HideSongList() { zv::HideSongList(); }

// The static object outlives the call, so the pointer handed over stays valid.
TLibraryLayer& InstallLibraryLayer() {
  static TLibraryLayer layer;
  InstallLibraryServices(&layer);
  return layer;
}

}  // namespace zv
