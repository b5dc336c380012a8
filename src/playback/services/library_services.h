// What the player core asks of the song library while a song starts and ends: the open list's
// selected row and flags, the next song, the song's settings and its event timeline.
// The library installs the real services; until then there is no list and no stored settings.
#pragma once

#include "../state/player_state.h"

#include <QString>

namespace zv {

// The fields of a grid row that song start takes.
struct SongRow {
  int id = 0;
  QString filename, title, singer, author;
};

class LibraryServices {
public:
  virtual ~LibraryServices() = default;

  // The open list: its size, its selected index, one row.
  virtual int ListSongCount() { return 0; }
  virtual int SelectedSongIndex() { return -1; }
  virtual SongRow SongAt(int /*index*/) { return {}; }
  virtual int CurrentSonglist() { return 0; }
  virtual bool SonglistLoop(int /*slot*/) { return false; }
  virtual bool SonglistRandom(int /*slot*/) { return false; }
  virtual bool SonglistMelodyOff(int /*slot*/) { return false; }
  // The folder a songlist slot belongs to (empty: none).
  virtual QString SonglistFolder(int /*slot*/) { return {}; }
  virtual void ShowNextSong() {}
  virtual void HideSongList() {}

  // The song's settings: from the database for a stored song, else from its settings file.
  virtual void LoadSongSettings() {}
  // The song's event timeline ("<song>.zgev"): true when loaded.
  virtual bool LoadSongEvents(const QString& /*path*/) { return false; }
  virtual void ClearSongEvents() {}
};

LibraryServices& Library();
LibraryServices* InstallLibraryServices(LibraryServices* services);

inline bool HasSongEvents = false;

}  // namespace zv
