/*
 * Turns grid positions into PROG numbers for the songs of one list.
 */
#include "library/lists/song_order.h"

namespace zv {

TSongOrderPlan PlanSongOrder(const QList<TSongOrderEntry>& grid, int slot) {
  TSongOrderPlan plan;
  const int list = slot + 1;
  for (int r = 0; r < grid.size(); ++r) {
    if (grid[r].SonglistId != list) continue;
    plan.RangeIds << grid[r].ID;
    // Songs at rows 0 and 2 get 10 and 30; a skipped row leaves a gap.
    plan.RangeProgs << r * 10 + 10;
    plan.FullIds << grid[r].ID;
  }
  return plan;
}

}  // namespace zv
