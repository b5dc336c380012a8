// The song library as the player core sees it: its LibraryServices seam served by the open list, the
// next-song routines and the slot flags.
#pragma once

#include "playback/services/library_services.h"

namespace zv {

class TLibraryLayer : public LibraryServices {
public:
  int ListSongCount() override;
  int SelectedSongIndex() override;
  SongRow SongAt(int index) override;
  int CurrentSonglist() override;
  bool SonglistLoop(int slot) override;
  bool SonglistRandom(int slot) override;
  bool SonglistMelodyOff(int slot) override;
  QString SonglistFolder(int slot) override;
  void ShowNextSong() override;
  void HideSongList() override;
  void LoadSongSettings() override;
  bool LoadSongEvents(const QString& path) override;
  void ClearSongEvents() override;
};

// Installs one library layer for the life of the program (the main window calls it once) and returns it.
TLibraryLayer& InstallLibraryLayer();

}  // namespace zv
