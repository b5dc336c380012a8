// The songlist slots the main window works with (slot s = 0..39 is songlist row s + 1, plus the special
// slots -1 demo songs, -2 YouTube catalogue, 42 all songlists) and their loading from and saving to the
// songlist table.
#pragma once

#include "library/songs/songlist_store.h"

#include <QString>
#include <array>

namespace zv {

inline constexpr int SlotDemoSongs = -1;
inline constexpr int SlotYouTubeCatalogue = -2;
inline constexpr int SlotAllSonglists = 42;

// One value per slot -2..42. An index outside that range reads a spare element that no slot owns.
template <typename T>
class TSlotArray {
public:
  static constexpr int First = -2, Last = 42;
  T& operator[](int slot) { return slot >= First && slot <= Last ? items_[slot - First] : spare_ = T(); }
  const T& operator[](int slot) const {
    static const T none{};
    return slot >= First && slot <= Last ? items_[slot - First] : none;
  }

private:
  std::array<T, Last - First + 1> items_{};
  T spare_{};
};

inline TSlotArray<QString> SonglistNames;
inline TSlotArray<QString> SonglistFolders;
inline TSlotArray<bool> SonglistStopAfter;
inline TSlotArray<bool> SonglistMelodyOff;
inline TSlotArray<bool> SonglistRandom;
inline TSlotArray<bool> SonglistLoop;

// The rows as last loaded or saved: the buffer between the table and the slot arrays.
inline TListSonglists DbSonglists;

// Slot -1 reloads every row, slot 0..39 only its own row, into DbSonglists; then copies slots 0..39 from
// DbSonglists into the slot arrays and sets the special slots' captions. False when the table could not be
// read (the slots then take what the buffer holds).
bool LOAD_SONGLISTS(int Slot);
// Copies the name and flags of slots 0..39 into DbSonglists and saves every row; false on a failure.
bool SAVE_SONGLISTS();

// The folder "SONGS/" beside the program: the demo songs.
QString DemoSongsFolder();

}  // namespace zv
