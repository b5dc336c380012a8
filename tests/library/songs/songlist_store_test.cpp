// The songlist store and slots: the 41 rows with their names and flags, loading one slot, saving, rows
// that are missing, the special slots.
#include "../library_db_fixture.h"

#include "library/songs/songlist_slots.h"

using namespace zv;
using zv::test::LibraryDbTest;

namespace {

// Two layers over the same SONGLISTS rows are checked here: TZonvaleSonglists, which loads and
// saves row structs, and LOAD_SONGLISTS with SAVE_SONGLISTS, which fill and store the global
// Songlist arrays. Rows count from 0 to 40 while slot n shows row n + 1, so row 13 appears in slot
// 12. A change made with SQL reaches a slot only through a load, and a change in a slot reaches
// the table only through a save.
class SonglistStoreTest : public LibraryDbTest {
protected:
  void TearDown() override {
    // DbSonglists is global and outlives the test, so it is emptied or the next test would start
    // with these rows.
    DbSonglists = TListSonglists{};
    LibraryDbTest::TearDown();
  }
};

}  // namespace

TEST_F(SonglistStoreTest, TheFortyOneRowsLoadWithTheirNamesAndFlags) {
  db().exec("UPDATE SONGLISTS SET NAME = 'Ballads', MELODY = 'Y', LOOP = 'Y' WHERE ID = 13");
  // The blanks around Y must not matter: row 40 is expected to have StopAfter set.
  db().exec("UPDATE SONGLISTS SET STOP_AFTER = ' Y ', RANDOM = 'Y', NR_SONGS = 7 WHERE ID = 40");
  TZonvaleSonglists store(*DMMain);
  TListSonglists rows;
  ASSERT_TRUE(store.LoadAll(rows));
  for (int id = 0; id < SonglistRowCount; ++id) EXPECT_EQ(rows[id].ID, id);
  EXPECT_EQ(rows[0].Name, "Default Order");
  EXPECT_EQ(rows[23].InternalName, "CF3");
  // The expected ids fit key + 10 * second argument: 3 + 10 = 13 here, 10 + 30 = 40 below.
  EXPECT_EQ(rows[SonglistIdForKey(3, 1)].Name, "Ballads");  // Shift+F3
  EXPECT_TRUE(rows[13].Melody && rows[13].Loop && !rows[13].StopAfter && !rows[13].Random);
  EXPECT_TRUE(rows[40].StopAfter && rows[40].Random);
  EXPECT_EQ(rows[40].Count, 7);
  EXPECT_EQ(SonglistIdForKey(10, 3), 40);

  // -1 loads all slots, while an index from 0 loads one.
  ASSERT_TRUE(LOAD_SONGLISTS(-1));
  EXPECT_EQ(SonglistNames[0], "Songlist 1");
  EXPECT_EQ(SonglistNames[12], "Ballads");
  EXPECT_TRUE(SonglistMelodyOff[12]);
  EXPECT_TRUE(SonglistLoop[12]);
  EXPECT_FALSE(SonglistRandom[12]);
  EXPECT_TRUE(SonglistStopAfter[39]);
  EXPECT_TRUE(SonglistRandom[39]);
  EXPECT_EQ(SonglistNames[39], "Songlist 40");
}

TEST_F(SonglistStoreTest, OneSlotReloadsOnlyItsRowAndTheSpecialSlotsKeepTheirCaptions) {
  ASSERT_TRUE(LOAD_SONGLISTS(-1));
  db().exec("UPDATE SONGLISTS SET NAME = 'Fresh 5' WHERE ID = 5");
  db().exec("UPDATE SONGLISTS SET NAME = 'Fresh 6' WHERE ID = 6");
  // Whatever the table says about rows the slots do not come from.
  db().exec("UPDATE SONGLISTS SET NAME = 'Not a slot' WHERE ID = 0");
  // -1, -2 and 42 lie outside the ordinary slots 0 to 39. They are spoiled to show that loading a
  // single slot also restores the fixed captions.
  SonglistNames[-1] = SonglistNames[-2] = SonglistNames[42] = "changed";
  ASSERT_TRUE(LOAD_SONGLISTS(4));
  EXPECT_EQ(SonglistNames[4], "Fresh 5");
  EXPECT_EQ(SonglistNames[5], "Songlist 6");  // from the buffer, not the table
  EXPECT_EQ(SonglistNames[SlotDemoSongs], "Demo Songs");
  EXPECT_TRUE(SonglistFolders[SlotDemoSongs].endsWith("/SONGS/"));
  EXPECT_EQ(SonglistNames[SlotYouTubeCatalogue], "YouTube Catalogue");
  EXPECT_EQ(SonglistNames[SlotAllSonglists], "All Songlists");
  // Out of range indexes read nothing and write nowhere.
  SonglistNames[43] = "nowhere";
  EXPECT_EQ(SonglistNames[43], "");
  EXPECT_EQ(std::as_const(SonglistNames)[-3], "");
}

TEST_F(SonglistStoreTest, SavedNamesAndFlagsReadBackAndOnlyThoseAreWritten) {
  ASSERT_TRUE(LOAD_SONGLISTS(-1));
  // Quotes, a semicolon and SQL words must be stored as plain text. The SONGS check at the end
  // shows that none of it ran.
  SonglistNames[2] = "Rock 'n' Roll\"; DROP TABLE SONGS; --";
  SonglistRandom[2] = true;
  SonglistStopAfter[2] = true;
  SonglistMelodyOff[3] = true;
  SonglistLoop[3] = true;
  ASSERT_TRUE(SAVE_SONGLISTS());
  // Wiped so that the values checked below can only come from the table.
  SonglistNames[2].clear();
  SonglistRandom[2] = SonglistStopAfter[2] = SonglistMelodyOff[3] = SonglistLoop[3] = false;
  ASSERT_TRUE(LOAD_SONGLISTS(-1));
  EXPECT_EQ(SonglistNames[2], "Rock 'n' Roll\"; DROP TABLE SONGS; --");
  EXPECT_TRUE(SonglistRandom[2]);
  EXPECT_TRUE(SonglistStopAfter[2]);
  EXPECT_FALSE(SonglistMelodyOff[2]);
  EXPECT_TRUE(SonglistMelodyOff[3]);
  EXPECT_TRUE(SonglistLoop[3]);
  // Columns without a slot must survive a save, as must row 0, which no slot shows.
  EXPECT_EQ(db().scalar("SELECT INTERNAL_NAME FROM SONGLISTS WHERE ID = 3").toString(), "F3");
  EXPECT_EQ(db().scalar("SELECT SORT_FIELD_1 FROM SONGLISTS WHERE ID = 0").toString(), "TITLE");
  EXPECT_TRUE(db().tableExists("SONGS"));
}

TEST_F(SonglistStoreTest, AMissingRowLoadsAsNoRowAndCannotBeSaved) {
  db().exec("DELETE FROM SONGLISTS WHERE ID = 7");
  TZonvaleSonglists store(*DMMain);
  EXPECT_EQ(store.Load(7).ID, -1);
  TListSonglists rows;
  ASSERT_TRUE(store.LoadAll(rows));
  EXPECT_EQ(rows[7].ID, -1);
  EXPECT_EQ(rows[8].ID, 8);

  TZonvaleSonglist seven;
  seven.ID = 7;
  seven.Name = "Ghost";
  EXPECT_FALSE(store.Save(seven));  // nothing was written, so it says so
  // A refused save must not leave its transaction open.
  EXPECT_FALSE(DMMain->TRMain.Active());
  // 41 rows less the deleted one: the save did not insert row 7 either.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM SONGLISTS").toInt(), 40);
  EXPECT_TRUE(store.SaveAll(rows));  // the missing row is no row to save

  // Without a database the slots keep what the buffer holds.
  ASSERT_TRUE(LOAD_SONGLISTS(-1));
  close_database();
  EXPECT_FALSE(LOAD_SONGLISTS(-1));
  EXPECT_EQ(SonglistNames[0], "Songlist 1");
  EXPECT_FALSE(SAVE_SONGLISTS());
}
