// The grid order written back to the database after a move, and the switch of a list to its custom order:
// what a restart (a fresh read of the list) shows.
#include "../library_db_fixture.h"

#include "library/lists/current_list.h"
#include "library/lists/save_song_order.h"

namespace zv::test {
namespace {

class SaveSongOrderTest : public LibraryDbTest {
protected:
  void TearDown() override {
    CurrentListSongs.clear();
    LibraryDbTest::TearDown();
  }
  // A fresh read of list `list` as a restart makes it.
  QStringList reread(int list) {
    EXPECT_TRUE(SongStore->LoadLists(list, list));
    return titles(SongStore->Songs(list));
  }
};

TEST_F(SaveSongOrderTest, MovedOrderIsTheOrderAfterARestart) {
  // Slot 4 is list 5; PROG was ID x 10, so the imported numbers lie far apart.
  for (int id : {11, 23, 35, 47, 52}) addRow(id, 5, QStringLiteral("S%1").arg(id));
  setSort(5, {"PROG"}, {"ASC"});
  ASSERT_EQ(reread(5), (QStringList{"S11", "S23", "S35", "S47", "S52"}));
  CurrentListSongs = SongStore->Songs(5);
  std::rotate(CurrentListSongs.begin() + 1, CurrentListSongs.begin() + 4, CurrentListSongs.begin() + 5);  // row 4 -> 1
  ASSERT_TRUE(SaveSongOrder(4, 4, 1));
  EXPECT_EQ(titles(SongStore->Songs(5)), (QStringList{"S11", "S52", "S23", "S35", "S47"}));  // the cache at once
  EXPECT_EQ(reread(5), (QStringList{"S11", "S52", "S23", "S35", "S47"}));
}

TEST_F(SaveSongOrderTest, CustomOrderQuestionAndSwitch) {
  addRow(1, 4, "B");
  addRow(2, 4, "A");
  setSort(4, {"TITLE", "ID"}, {"DESC", "ASC"});
  EXPECT_TRUE(SonglistNeedsCustomOrder(3));
  for (int slot : {9, 40, -1, 42}) EXPECT_FALSE(SonglistNeedsCustomOrder(slot)) << slot;
  EXPECT_FALSE(SetSonglistCustomOrder(9));
  ASSERT_TRUE(SetSonglistCustomOrder(3));
  EXPECT_FALSE(SonglistNeedsCustomOrder(3));
  bool ok = false;
  EXPECT_EQ(db().scalar("SELECT SORT_FIELD_2 || SORT_ORDER_2 || SORT_FIELD_3 || SORT_ORDER_3 FROM SONGLISTS "
                        "WHERE ID = 4", {}, &ok).toString(), QString());
  setSort(4, {"PROG"}, {"DESC"});
  EXPECT_TRUE(SonglistNeedsCustomOrder(3));
}

}  // namespace
}  // namespace zv::test
