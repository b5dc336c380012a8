// Renumbering a list after a song was dragged to another row.
#include "library/lists/song_order.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PlanSongOrder, EverySongOfTheListIsNumberedByItsRow) {
  // Slot 4 is list 5. Imported IDs were spread over the lists, so their PROG (ID x 10) were far apart;
  // the song of row 7 (ID 80) has just been moved to row 2. Row 4 belongs to another list.
  const QList<TSongOrderEntry> grid = {{11, 5}, {23, 5}, {80, 5}, {35, 5}, {36, 6},
                                       {47, 5}, {52, 5}, {64, 5}, {71, 5}};
  const TSongOrderPlan plan = PlanSongOrder(grid, 4);
  EXPECT_EQ(plan.RangeIds, (QList<int>{11, 23, 80, 35, 47, 52, 64, 71}));
  EXPECT_EQ(plan.RangeProgs, (QList<int>{10, 20, 30, 40, 60, 70, 80, 90}));
  EXPECT_EQ(plan.FullIds, plan.RangeIds);
}

TEST(PlanSongOrder, RowsTwoToSevenOfAPlainList) {
  QList<TSongOrderEntry> grid;
  for (int id : {1, 2, 8, 3, 4, 5, 6, 7, 9}) grid.append({id, 5});
  const TSongOrderPlan plan = PlanSongOrder(grid, 4);
  EXPECT_EQ(plan.RangeProgs.mid(2, 6), (QList<int>{30, 40, 50, 60, 70, 80}));
  EXPECT_TRUE(PlanSongOrder(grid, 0).RangeIds.isEmpty());
}
