// The new PROG numbers of a list after the user dragged a song to another row of the main song grid.
#pragma once

#include <QList>

namespace zv {

struct TSongOrderEntry {
  int ID = 0;
  int SonglistId = 0;
};

struct TSongOrderPlan {
  QList<int> RangeIds;    // songs whose PROG is written
  QList<int> RangeProgs;  // their new PROG: (grid row + 1) x 10
  QList<int> FullIds;     // every song of the list, in grid order (the cache's new order)
};

// Grid holds the songs in grid order after a song of slot Slot (list Slot + 1) was moved to another row.
// Every song of that list is numbered by its grid row, not only those between the two rows: the others may
// still carry import numbers (ID x 10) that would sort them among the moved ones. Other lists' songs are
// left out.
TSongOrderPlan PlanSongOrder(const QList<TSongOrderEntry>& grid, int slot);

}  // namespace zv
