// The order of the open list written back after the user moved a song in the main song grid, and the
// switch of a songlist to its custom order before the first such move.
#pragma once

namespace zv {

// Writes the grid order of the songs of CurrentListSongs that belong to slot Slot (database list
// Slot + 1) as their PROG numbers, and orders that list's cache the same way. Every song of the list is
// renumbered, not only those between the two rows, so the order saved is the order shown after a
// restart. False when the list cannot be written (nothing changed then).
bool SaveSongOrder(int Slot, int FromRow, int ToRow);

// True unless slot Slot's songlist (0..39, not the F10 list 9) is sorted first by PROG ascending; False
// outside that range and when the row is missing.
bool SonglistNeedsCustomOrder(int SongListIdx);
// Makes PROG ascending the only sort key of slot SongListIdx's songlist; false when it was not written.
bool SetSonglistCustomOrder(int SongListIdx);

}  // namespace zv
