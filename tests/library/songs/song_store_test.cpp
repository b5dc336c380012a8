// The song store: lists loaded in their sort order, the in-memory filter, an import then a change then a
// delete seen in exactly the right lists, song IDs shared with copies, duplicates, the list order.
#include "../library_db_fixture.h"

#include "library/songs/grid_rows.h"
#include "library/songs/song_list_order.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QTimer>
#include <utility>

using namespace zv;
using zv::test::LibraryDbTest;

namespace {

class SongStoreTest : public LibraryDbTest {};

TZonvaleSong importRecord(int list, const QString& file, const QString& title) {
  TZonvaleSong s;
  s.SonglistId = list;
  s.Filename = file;
  s.Title = title;
  s.Singer = "Someone";
  s.Mime = TZonvaleSongFormatMime::MP3;
  s.Karaoke = true;
  s.GeneralVolume = 100;
  s.TempoOld = 100;
  s.TempoNew = 100;
  s.MD5 = "00000000000000000000000000000000";
  return s;
}

bool listsHolding(int id, QList<int>& holding) {
  holding.clear();
  for (int k = 0; k < TZonvaleSongs::ListCount; ++k)
    for (const TZonvaleSong& s : SongStore->Songs(k))
      if (s.ID == id) holding << k;
  return !holding.isEmpty();
}

}  // namespace

TEST_F(SongStoreTest, ListsLoadInTheirSortOrderAndStoredTextsNeverReachTheSql) {
  addRow(1, 1, "banana", "Zoe");
  addRow(2, 1, "Apple", "Zoe");
  addRow(3, 1, "cherry", "Adam");
  addRow(4, 1, "apple pie", "Adam");
  struct Case {
    QStringList fields, orders;
    QStringList expect;
  };
  const std::vector<Case> cases = {
      {{"TITLE"}, {"ASC"}, {"Apple", "apple pie", "banana", "cherry"}},  // without regard to case
      {{"id"}, {"desc"}, {"apple pie", "cherry", "Apple", "banana"}},    // by number, names in any case
      {{"SINGER", "TITLE", ""}, {"ASC", "DESC", "DESC"}, {"cherry", "apple pie", "banana", "Apple"}},
      {{"", "", ""}, {"", "", ""}, {"Apple", "apple pie", "banana", "cherry"}},  // the default order of row 0
      {{"", "ID"}, {"ASC", "DESC"}, {"apple pie", "cherry", "Apple", "banana"}},  // an empty first field skipped
      {{"TITLE; DROP TABLE SONGS"}, {"ASC"}, {"Apple", "apple pie", "banana", "cherry"}},
      {{"ID"}, {"DESC, (SELECT 1)"}, {"banana", "Apple", "cherry", "apple pie"}},  // a foreign order reads as ASC
  };
  for (const Case& c : cases) {
    setSort(1, c.fields, c.orders);
    ASSERT_TRUE(SongStore->LoadLists(1, 1)) << SongStore->LastError().toStdString();
    EXPECT_EQ(titles(SongStore->Songs(1)), c.expect) << c.fields.join(',').toStdString();
  }
  EXPECT_TRUE(db().tableExists("SONGS"));

  // No usable field anywhere: the songs come by ID.
  setSort(0, {"NO_SUCH_COLUMN"}, {"ASC"});
  setSort(1, {}, {});
  ASSERT_TRUE(SongStore->LoadLists(0, 1));
  EXPECT_EQ(titles(SongStore->Songs(1)), QStringList({"banana", "Apple", "cherry", "apple pie"}));
  EXPECT_EQ(titles(SongStore->Songs(0)), QStringList({"banana", "Apple", "cherry", "apple pie"}));
}

TEST_F(SongStoreTest, TitlesBeginningWithPunctuationComeFirstInTheirOwnOrder) {
  const QStringList stored = {"Zed", "<angle", "(live)", "Alpha", "+plus", "'quote", "#hash", "_under", " space",
                              "-dash", ".dot", "[br", "^hat", "&amp"};
  for (int i = 0; i < stored.size(); ++i) addRow(i + 1, 2, stored[i]);
  setSort(2, {"ID"}, {"ASC"});
  ASSERT_TRUE(SongStore->LoadLists(2, 2));
  EXPECT_EQ(titles(SongStore->Songs(2)),
            QStringList({"'quote", "-dash", " space", "#hash", "&amp", "(live)", ".dot", "[br", "^hat", "_under",
                         "+plus", "<angle", "Zed", "Alpha"}));
}

TEST_F(SongStoreTest, KindsAndFlagsAreReadFromTheirTexts) {
  const QStringList mimes = {"MIDI", "WAVE", "", "mp3", "XYZ"};
  for (int i = 0; i < mimes.size(); ++i) addRow(i + 1, 1, QString("T%1").arg(i), {}, mimes[i]);
  db().exec("UPDATE SONGS SET KARAOKE = ' Y\t', CHORDS = 'y' WHERE ID = 1");
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  const TListSongs& list = SongStore->Songs(1);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Mime, TZonvaleSongFormatMime::MID);
  EXPECT_EQ(list[1].Mime, TZonvaleSongFormatMime::WAVE);
  EXPECT_EQ(list[2].Mime, TZonvaleSongFormatMime::NONE);
  EXPECT_EQ(list[3].Mime, TZonvaleSongFormatMime::MP3);
  EXPECT_EQ(list[4].Mime, kInvalidSongMime);
  EXPECT_TRUE(list[0].Karaoke);
  EXPECT_FALSE(list[0].Chords);  // only an upper-case Y is true
  EXPECT_EQ(list[0].Filename, "/songs/1/T0.kar");
  EXPECT_FALSE(list[0].Edited);
}

TEST_F(SongStoreTest, TheAllSongsListReadAsideWhileEventsRunIsTheStoresOwnRead) {
  addRow(1, 1, "banana", "Zoe");
  addRow(2, 3, "Apple", "Adam");
  addRow(3, 1, "(live) cherry");
  addRow(4, 2, "apple pie");
  setSort(0, {"TITLE"}, {"DESC"});
  ASSERT_TRUE(SongStore->InvalidateAll(false));
  const QList<int> own = ids(SongStore->Songs(0));
  const QStringList ownFirst = titles(SongStore->Songs(1));
  bool answered = false;
  QTimer::singleShot(0, [&] { answered = true; });
  std::optional<TListSongs> aside = ReadAllSongsWhileEventsRun(DatabaseFilePath, SongStore->DefaultOrder());
  EXPECT_TRUE(answered);  // the window's events ran during the read
  ASSERT_TRUE(aside);
  EXPECT_EQ(ids(*aside), own);
  ASSERT_TRUE(SongStore->InvalidateAllWith(std::move(*aside)));
  EXPECT_EQ(ids(SongStore->Songs(0)), own);
  EXPECT_EQ(titles(SongStore->Songs(1)), ownFirst);  // the lists made from it as from the store's own read
  EXPECT_EQ(titles(SongStore->Songs(1)), QStringList({"(live) cherry", "banana"}));

  EXPECT_FALSE(ReadAllSongsWhileEventsRun(path("no such.zvmdb"), "ID"));  // the caller reads it itself
}

TEST_F(SongStoreTest, TheFilterLooksAtTitlesOrAlsoFileNamesAndSingers) {
  addRow(1, 1, "Volare", "Domenico");
  addRow(2, 1, "Caruso", "Lucio");
  addRow(3, 2, "Azzurro", "Paolo");
  addRow(4, 40, "Ancora", "Eduardo");
  addRow(5, 2, "Città vuota", "Mina");
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  struct Case {
    int list;
    QString filter;
    bool ext;
    QStringList expect;
  };
  const std::vector<Case> cases = {
      {0, "", false, {"Caruso", "Volare", "Azzurro", "Città vuota", "Ancora"}},  // lists 1..40, one after another
      {0, "  \t", true, {"Caruso", "Volare", "Azzurro", "Città vuota", "Ancora"}},  // blanks are no filter
      {1, "", false, {"Caruso", "Volare"}},
      {0, "aRu", false, {"Caruso"}},
      {0, "ar", false, {"Caruso", "Volare"}},
      {0, "ucio", false, {}},  // a singer, but only titles are searched
      {0, "ucio", true, {"Caruso"}},
      {0, "/songs/2/", true, {"Azzurro", "Città vuota"}},  // the file name
      {0, "CITTÀ", false, {"Città vuota"}},  // beyond ASCII too
      {2, "volare", true, {}},
      {0, "/songs", false, {}},              // every file name holds it, no title does
      {0, "re\n/songs", true, {}},           // never across the end of a field
      {0, "ruso", true, {"Caruso"}},
  };
  TListSongs out;
  for (const Case& c : cases) {
    const int n = SongStore->ReadSongs(c.list, c.filter, c.ext, out);
    EXPECT_EQ(titles(out), c.expect) << c.list << " '" << c.filter.toStdString() << "'";
    EXPECT_EQ(n, int(out.size()));
  }
  // The marks are kept on the cached songs, by a read of one list and by one of every list.
  SongStore->ReadSongs(1, "volare", false, out);
  EXPECT_FALSE(SongStore->Songs(1)[0].Add);
  EXPECT_TRUE(SongStore->Songs(1)[1].Add);
  for (const QString filter : {"ar", "zz", "a", ""}) {
    SongStore->ReadSongs(0, filter, false, out);
    for (int k = 1; k < TZonvaleSongs::ListCount; ++k)
      for (const TZonvaleSong& s : SongStore->Songs(k))
        EXPECT_EQ(s.Add, s.Title.contains(filter, Qt::CaseInsensitive)) << s.Title.toStdString() << " '"
                                                                        << filter.toStdString() << "'";
  }
  // A filter read again after a change of the songs sees the change.
  ASSERT_EQ(SongStore->ReadSongs(0, "ar", false, out), 2);
  ASSERT_TRUE(SongStore->DeleteSong(2, 0));
  EXPECT_EQ(SongStore->ReadSongs(0, "ar", false, out), 1);
  EXPECT_EQ(titles(out), QStringList{"Volare"});
  EXPECT_EQ(SongStore->ReadSongs(41, "", false, out), -1);
  EXPECT_TRUE(out.empty());
}

TEST_F(SongStoreTest, AFilteredListSharesTheCachedSongsUntilItsOwnerChangesOne) {
  for (int id = 1; id <= 4; ++id) addRow(id, 1, QString("Song %1").arg(id));
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  TListSongs shown;
  ASSERT_EQ(SongStore->ReadSongs(1, "song", false, shown), 4);
  const TListSongs& cache = SongStore->Songs(1);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(&std::as_const(shown)[i], &cache[i]) << "no copy made";
  const TListSongs kept = shown;  // a copy of the list shares them too
  EXPECT_EQ(&kept[0], &cache[0]);
  shown[0].Title = "Mine";  // the owner's change is its own
  EXPECT_EQ(shown[0].Title, "Mine");
  EXPECT_EQ(cache[0].Title, "Song 1");
  EXPECT_EQ(kept[0].Title, "Song 1");
  EXPECT_EQ(&kept[1], &cache[1]) << "only the changed song was copied";

  // A list left holding the only share of records the store has moved on from still copies before a change.
  TListSongs one;
  ASSERT_EQ(SongStore->ReadSongs(1, "song 2", false, one), 1);
  ASSERT_TRUE(SongStore->SaveOrder(1, {}, {}, {4, 3, 2, 1}));
  ASSERT_EQ(&std::as_const(one)[0], &SongStore->Songs(1)[2]);
  one[0].Title = "Mine too";
  EXPECT_EQ(SongStore->Songs(1)[2].Title, "Song 2");
}

TEST_F(SongStoreTest, TypingNarrowsTheLastResultAndAnythingElseRebuildsIt) {
  for (int id = 1; id <= 6; ++id) addRow(id, 1 + id % 2, QString("Song %1%2").arg(id % 3 ? "ab" : "cd").arg(id));
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  TZonvaleSongs other(*DMMain);  // reads every filter afresh into a new list
  ASSERT_TRUE(other.InvalidateAll(true));
  const auto afresh = [&](const QString& filter, bool ext) {
    TListSongs songs;
    other.ReadSongs(0, filter, ext, songs);
    return songs;
  };
  struct Step {
    QString filter;
    bool ext;
  };
  const std::vector<Step> typed = {{"", true},        {"s", true},        {"song a", true},    {"song ab", true},
                                   {"song a", true},  // a deleted letter
                                   {"song ab", false}, {"song ab4", false}, {"song cd", false},  // another text
                                   {"song", true},     {"", true}};
  TListSongs shown;
  for (const Step& step : typed) {
    const int n = SongStore->ReadSongs(0, step.filter, step.ext, shown);
    const TListSongs reference = afresh(step.filter, step.ext);
    EXPECT_EQ(n, int(reference.size()));
    EXPECT_EQ(ids(shown), ids(reference)) << step.filter.toStdString();
  }
  // A list the caller changed is never mistaken for the last result.
  SongStore->ReadSongs(0, "song", true, shown);
  shown[0].Title = "Something else";
  SongStore->ReadSongs(0, "song ab", true, shown);
  EXPECT_EQ(titles(shown), titles(afresh("song ab", true)));
  // A saved song is read again with its new mark.
  SongStore->ReadSongs(0, "song", true, shown);
  const TZonvaleSong edited = SongStore->LoadSong(shown[0].ID);
  ASSERT_TRUE(SongStore->SaveSong(edited));
  SongStore->ReadSongs(0, "song", true, shown);
  ASSERT_FALSE(shown.empty());
  for (const TZonvaleSong& s : shown) EXPECT_EQ(s.Edited, s.ID == edited.ID);
}

TEST_F(SongStoreTest, ALargeLibraryFiltersLikeAFreshRead) {
  // Enough songs for the copies to be made in slices side by side.
  ASSERT_EQ(db().exec("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 40000) "
                      "INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, MIME, PROG, START_POS, END_POS, "
                      "EDITED) SELECT I, (I % 40) + 1, '/big/' || I || '.mp3', 'Tune ' || I, 'Voice ' || (I % 7), "
                      "'MP3', I * 10, 0, 0, 'N' FROM N"),
            40000);
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  TZonvaleSongs other(*DMMain);
  ASSERT_TRUE(other.InvalidateAll(true));
  TListSongs shown, fresh;
  for (const char* filter : {"", "tune", "tune 1", "tune 12", "tune 1", "voice 3", "", "tune 3"}) {
    SongStore->ReadSongs(0, filter, true, shown);
    fresh.clear();
    other.ReadSongs(0, filter, true, fresh);
    ASSERT_EQ(ids(shown), ids(fresh)) << filter;
    ASSERT_EQ(titles(shown), titles(fresh)) << filter;
  }
}

TEST_F(SongStoreTest, AnImportedChangedAndDeletedSongIsSeenInItsListAndInAllSongsOnly) {
  addRow(1, 3, "Older");
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  ASSERT_EQ(SongStore->StartImport(false), 1);
  ASSERT_TRUE(SongStore->ImportSong(importRecord(3, "/music/New.mp3", "New")));
  EXPECT_EQ(SongStore->Songs(3).size(), 1u);  // not before the import ends
  ASSERT_TRUE(SongStore->EndImport(false, false));
  const int id = 2;

  QList<int> holding;
  ASSERT_TRUE(listsHolding(id, holding));
  EXPECT_EQ(holding, QList<int>({0, 3}));
  TListSongs out;
  SongStore->ReadSongs(0, "", true, out);  // the all-songs view
  EXPECT_EQ(titles(out), QStringList({"New", "Older"}));
  db::Cursor row = db().query("SELECT * FROM SONGS WHERE ID = ?", {id});
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.integer("PROG"), 20);
  EXPECT_EQ(row.text("MIME"), "MP3");
  EXPECT_EQ(row.text("KARAOKE"), "Y");
  EXPECT_EQ(row.text("IS_MIDI"), "N");
  EXPECT_EQ(row.text("EDITED"), "N");
  EXPECT_TRUE(row.isNull("KEY_SHIFT"));

  TZonvaleSong full = SongStore->LoadSong(id);
  ASSERT_EQ(full.ID, id);
  EXPECT_EQ(full.Filename, "/music/New.mp3");
  EXPECT_EQ(full.TempoOld, 100);
  full.Transpose = -3;
  full.StartPos = 1500;
  full.Patch = "255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,";
  full.Title = "Renamed";  // identity columns are not the settings' to change
  ASSERT_TRUE(SongStore->SaveSong(full));
  const TZonvaleSong again = SongStore->LoadSong(id);
  EXPECT_EQ(again.Transpose, -3);
  EXPECT_EQ(again.StartPos, 1500);
  EXPECT_EQ(again.Patch, full.Patch);
  EXPECT_EQ(again.Title, "New");
  EXPECT_TRUE(again.Edited);
  for (int k : {0, 3})
    for (const TZonvaleSong& s : SongStore->Songs(k))
      EXPECT_EQ(s.Edited, s.ID == id) << "list " << k;
  SongStore->ReadSongs(0, "new", false, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].Edited);

  ASSERT_TRUE(SongStore->DeleteSong(id, 3));
  EXPECT_FALSE(listsHolding(id, holding)) << holding.size();
  SongStore->ReadSongs(0, "", true, out);
  EXPECT_EQ(titles(out), QStringList({"Older"}));
  EXPECT_EQ(SongStore->LoadSong(id).ID, -1);
  EXPECT_TRUE(SongStore->DeleteSong(id, 3));  // already gone: no error

  TZonvaleSong missing;
  missing.ID = 999;
  EXPECT_FALSE(SongStore->SaveSong(missing));  // nothing was saved, so it says so
  EXPECT_FALSE(DMMain->TRMain.Active());
}

TEST_F(SongStoreTest, ImportsAndCopiesTakeTheirIdsFromOneCounter) {
  ASSERT_EQ(SongStore->StartImport(false), 0);
  ASSERT_TRUE(SongStore->ImportSong(importRecord(1, "/a.mp3", "A")));
  ASSERT_TRUE(SongStore->EndImport(false, true));
  EXPECT_EQ(db().scalar("SELECT PROG FROM SONGS WHERE ID = 1").toInt(), 10);

  // A copy made elsewhere takes the next ID; the next import continues after it.
  const auto copyId = DMMain->NextSongId();
  ASSERT_TRUE(copyId);
  EXPECT_EQ(*copyId, 2);
  addRow(int(*copyId), 1, "Copy");
  addRow(7, 1, "Highest");
  db().exec("DELETE FROM SONGS WHERE ID = 1");  // lower IDs free again are not reused
  ASSERT_EQ(SongStore->StartImport(false), 7);
  ASSERT_TRUE(SongStore->ImportSong(importRecord(1, "/b.mp3", "B")));
  EXPECT_EQ(SongStore->CurrentID(), 8);
  ASSERT_TRUE(SongStore->EndImport(false, true));
  EXPECT_EQ(db().scalar("SELECT ID FROM SONGS WHERE FILENAME = '/b.mp3'").toInt(), 8);
  EXPECT_TRUE(SongStore->Songs(1).empty());  // SkipInvalidate: the caller reloads
}

TEST_F(SongStoreTest, DuplicatesAreSkippedAndAnAbortedImportLeavesNothing) {
  addRow(1, 1, "Stored");  // FILENAME /songs/1/Stored.kar
  ASSERT_GE(SongStore->StartImport(true), 0);
  EXPECT_TRUE(SongStore->CheckDuplicate("/SONGS/1/stored.KAR"));
  EXPECT_FALSE(SongStore->CheckDuplicate("/songs/1/Stored.mp3"));
  EXPECT_FALSE(SongStore->ImportSong(importRecord(1, "/songs/1/STORED.kar", "Again")));
  ASSERT_TRUE(SongStore->ImportSong(importRecord(1, "/music/Città.mp3", "X")));
  EXPECT_FALSE(SongStore->ImportSong(importRecord(1, "/MUSIC/CITTà.mp3", "X twice")));  // the same file again
  EXPECT_TRUE(SongStore->ImportSong(importRecord(1, "/music/CITTÀ.mp3", "Other")));  // accents keep their case
  EXPECT_FALSE(SongStore->StartImport(true) >= 0);  // one import at a time
  SongStore->AbortImport();
  EXPECT_FALSE(DMMain->TRMain.Active());
  EXPECT_EQ(DMMain->GetSongCount(), 1);

  // Without duplicate skipping the same file is imported again.
  ASSERT_GE(SongStore->StartImport(false), 0);
  EXPECT_FALSE(SongStore->CheckDuplicate("/songs/1/Stored.kar"));
  EXPECT_TRUE(SongStore->ImportSong(importRecord(1, "/songs/1/Stored.kar", "Again")));
  ASSERT_TRUE(SongStore->EndImport(false, false));
  EXPECT_EQ(SongStore->Songs(1).size(), 2u);
}

TEST_F(SongStoreTest, TheNextBatchKnowsTheImportedPathsAndSeesWhatWasWrittenMeanwhile) {
  addRow(1, 1, "Stored");
  ASSERT_GE(SongStore->StartImport(true), 0);
  ASSERT_TRUE(SongStore->ImportSong(importRecord(1, "/music/a.mp3", "A")));
  ASSERT_TRUE(SongStore->EndImport(false, true));
  // The next batch: the paths of the last one and of the rows stored before it.
  ASSERT_GE(SongStore->StartImport(true), 0);
  EXPECT_TRUE(SongStore->CheckDuplicate("/music/A.mp3"));
  EXPECT_TRUE(SongStore->CheckDuplicate("/songs/1/Stored.kar"));
  ASSERT_TRUE(SongStore->EndImport(false, true));

  // A row renamed on this connection, and one added by another, between two batches.
  ASSERT_EQ(db().exec("UPDATE SONGS SET FILENAME = '/music/renamed.mp3' WHERE FILENAME = '/music/a.mp3'"), 1);
  ASSERT_GE(SongStore->StartImport(true), 0);
  EXPECT_FALSE(SongStore->CheckDuplicate("/music/a.mp3"));
  EXPECT_TRUE(SongStore->CheckDuplicate("/music/renamed.mp3"));
  ASSERT_TRUE(SongStore->EndImport(false, true));
  {
    db::Database other;
    ASSERT_TRUE(other.open(DatabaseFilePath));
    ASSERT_EQ(other.exec("UPDATE SONGS SET FILENAME = '/music/other.mp3' WHERE FILENAME = '/music/renamed.mp3'"), 1);
  }
  ASSERT_GE(SongStore->StartImport(true), 0);
  EXPECT_FALSE(SongStore->CheckDuplicate("/music/renamed.mp3"));
  EXPECT_TRUE(SongStore->CheckDuplicate("/music/other.mp3"));
  SongStore->AbortImport();
}

TEST_F(SongStoreTest, ANewListOrderIsStoredAndKeptByTheCache) {
  for (int id = 1; id <= 4; ++id) addRow(id, 5, QString("S%1").arg(id));
  addRow(5, 6, "Elsewhere");
  setSort(5, {"PROG"}, {"ASC"});
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  ASSERT_TRUE(SongStore->SaveOrder(5, {3, 1, 4, 2}, {10, 20, 30, 40}, {3, 1, 4, 2}));
  EXPECT_EQ(ids(SongStore->Songs(5)), QList<int>({3, 1, 4, 2}));
  ASSERT_TRUE(SongStore->LoadLists(5, 5));
  EXPECT_EQ(ids(SongStore->Songs(5)), QList<int>({3, 1, 4, 2}));  // the table agrees
  EXPECT_EQ(db().scalar("SELECT PROG FROM SONGS WHERE ID = 5").toInt(), 50);

  // A partial list keeps the songs it does not name, after the named ones.
  ASSERT_TRUE(SongStore->SaveOrder(5, {2}, {5}, {2, 4}));
  EXPECT_EQ(ids(SongStore->Songs(5)), QList<int>({2, 4, 3, 1}));
  // Mismatched arrays write nothing and leave the cache as it was.
  EXPECT_FALSE(SongStore->SaveOrder(5, {1, 2}, {10}, {1, 2}));
  EXPECT_EQ(ids(SongStore->Songs(5)), QList<int>({2, 4, 3, 1}));
  EXPECT_EQ(db().scalar("SELECT PROG FROM SONGS WHERE ID = 1").toInt(), 20);
}

TEST(SongListOrder, SortTermsComeOnlyFromKnownColumns) {
  TSonglistSort sort;
  sort.Fields = {"title", " Prog ", "x) UNION SELECT"};
  sort.Orders = {"desc ", "", "ASC"};
  EXPECT_EQ(SongOrderByText(sort), "UPPER(TITLE) DESC, PROG ASC");
  sort.Fields = {"", "", ""};
  EXPECT_EQ(SongOrderByText(sort), "");
}
