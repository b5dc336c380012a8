// The database's life cycle: first start, replacing it with a copy, bad copies that change nothing, a
// fresh database, a refresh that fails.
#include "../library_db_fixture.h"

#include "playback/messages/log.h"

#include <QCoreApplication>
#include <QFile>

using namespace zv;
using zv::test::LibraryDbTest;

namespace {

// Takes the library database through opening, closing, replacing and refreshing, and checks what
// is left each time. init_database opens the file and fills SongStore, close_database drops both,
// and after replace_database the caller has to reload the lists. The rule behind most of the tests
// is that a step that fails changes nothing: expectLiveUntouched looks at the connection, the song
// count, the store and any leftover ".part" file.
class DatabaseLifecycleTest : public LibraryDbTest {
protected:
  // A saved copy of the live database holding the song "Copied".
  QString savedCopy() {
    addRow(1, 4, "Copied");
    const QString copy = path("saved.zgdbs");
    EXPECT_TRUE(QFile::copy(DatabaseFilePath, copy));
    // Emptied after the copy is made, so a song found later can only come from the copy.
    db().exec("DELETE FROM SONGS");
    return copy;
  }
  void expectLiveUntouched(int songs) {
    EXPECT_TRUE(DMMain->Connected());
    EXPECT_EQ(DMMain->GetSongCount(), songs);
    EXPECT_FALSE(QFile::exists(DatabaseFilePath + ".part"));
    EXPECT_TRUE(SongStore);
  }
};

}  // namespace

TEST_F(DatabaseLifecycleTest, TheFirstStartMakesTheDatabaseFromItsTemplateAndLoadsTheLists) {
  EXPECT_TRUE(QFile::exists(DatabaseFilePath));
  EXPECT_TRUE(DMMain->Connected());
  addRow(1, 2, "One");
  close_database();
  EXPECT_FALSE(SongStore);
  EXPECT_FALSE(DMMain->Connected());
  ASSERT_TRUE(init_database(false));
  EXPECT_EQ(titles(SongStore->Songs(2)), QStringList{"One"});
  // List 0 also shows the song that was added to list 2.
  EXPECT_EQ(titles(SongStore->Songs(0)), QStringList{"One"});
}

TEST_F(DatabaseLifecycleTest, ASavedCopyReplacesTheLiveDatabase) {
  const QString copy = savedCopy();
  ASSERT_TRUE(replace_database(copy));
  EXPECT_TRUE(DMMain->Connected());
  EXPECT_EQ(DMMain->GetSongCount(), 1);
  EXPECT_TRUE(SongStore->Songs(4).empty());  // the caller reloads
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  EXPECT_EQ(titles(SongStore->Songs(4)), QStringList{"Copied"});
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_FALSE(QFile::exists(DatabaseFilePath + ".part"));
}

TEST_F(DatabaseLifecycleTest, AMissingUnreadableOrForeignFileLeavesTheLiveDatabaseAsItWas) {
  addRow(1, 1, "Kept");
  addRow(2, 1, "Kept too");
  ASSERT_TRUE(SongStore->InvalidateAll(true));
  const QString garbage = path("garbage.zgdbs");
  zv::test::writeBytes(garbage.toStdString(), std::vector<std::uint8_t>(4096, 0x41));
  // A whole file cut in half.
  const QString cut = path("cut.zgdbs");
  auto bytes = zv::test::readBytes(DatabaseTemplateFile.toStdString());
  // The first half stays intact, so a look at the opening bytes alone would accept this file.
  bytes.resize(bytes.size() / 2);
  zv::test::writeBytes(cut.toStdString(), bytes);
  // A database of something else.
  const QString foreign = path("foreign.zgdbs");
  {
    db::Database other;
    ASSERT_TRUE(other.open(foreign, db::Database::OpenMode::Create));
    // A sound database without the library's tables: it has to be refused for its content, not its
    // format.
    ASSERT_EQ(other.exec("CREATE TABLE T (X)"), 0);
  }
  for (const QString& bad : {QString(), path("no-such.zgdbs"), garbage, cut, foreign}) {
    EXPECT_FALSE(replace_database(bad)) << bad.toStdString();
    expectLiveUntouched(2);
  }
  EXPECT_EQ(titles(SongStore->Songs(1)), QStringList({"Kept", "Kept too"}));  // the store was left alone
}

TEST_F(DatabaseLifecycleTest, ANewDatabaseIsAFreshTemplateCopyOnlyWhenTheTemplateIsThere) {
  addRow(1, 1, "Old");
  DatabaseTemplateFile = path("missing-template.ZVMDB");
  EXPECT_FALSE(new_database());
  expectLiveUntouched(1);
  DatabaseTemplateFile = path("ZONVALE.ZVMDB");
  ASSERT_TRUE(new_database());
  EXPECT_TRUE(DMMain->Connected());
  EXPECT_EQ(DMMain->GetSongCount(), 0);
  // The lists come with the template, while its song table is empty.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM SONGLISTS").toInt(), 41);
}

TEST_F(DatabaseLifecycleTest, ARefreshThatCannotLoadKeepsTheOldStore) {
  addRow(1, 3, "Cached");
  ASSERT_TRUE(Refresh_DB_SONGS());
  // Kept as a plain pointer to show later that the failed refresh left the same object in place,
  // not an equal new one.
  TZonvaleSongs* before = SongStore.get();
  EXPECT_EQ(titles(before->Songs(3)), QStringList{"Cached"});
  // With the table renamed the connection still works but the songs cannot be read, which makes
  // the refresh fail.
  ASSERT_GE(db().exec("ALTER TABLE SONGS RENAME TO SONGS_AWAY"), 0);
  EXPECT_FALSE(Refresh_DB_SONGS());
  EXPECT_EQ(SongStore.get(), before);
  EXPECT_EQ(titles(SongStore->Songs(3)), QStringList{"Cached"});
  ASSERT_GE(db().exec("ALTER TABLE SONGS_AWAY RENAME TO SONGS"), 0);
  ASSERT_TRUE(Refresh_DB_SONGS());
  EXPECT_NE(SongStore.get(), nullptr);
}

TEST_F(DatabaseLifecycleTest, ClosingDropsAnOpenImport) {
  // This import is never finished, so the song handed to it must not be there after the database
  // is opened again.
  ASSERT_GE(SongStore->StartImport(false), 0);
  TZonvaleSong s;
  s.SonglistId = 1;
  s.Filename = "/x.mid";
  s.Title = "X";
  ASSERT_TRUE(SongStore->ImportSong(s));
  close_database();
  ASSERT_TRUE(init_database(false));
  EXPECT_EQ(DMMain->GetSongCount(), 0);
}

TEST_F(DatabaseLifecycleTest, ADamagedLiveDatabaseIsReportedAndKeptAndTheStoreIsEmpty) {
  close_database();
  const std::vector<std::uint8_t> garbage(8192, 0x5A);
  zv::test::writeBytes(DatabaseFilePath.toStdString(), garbage);
  QStringList shown;
  // The lambda refers to the local list, so the previous presenter has to be put back before the
  // test ends.
  const InfoMessagePresenter previous = SetInfoMessagePresenter([&](const QString& t) { shown << t; });
  EXPECT_FALSE(init_database(false));
  // Lets a message that is still queued reach the lambda before the presenter is changed back.
  QCoreApplication::processEvents();
  SetInfoMessagePresenter(previous);
  // A store exists even after the failed start, so callers can read from it and simply get no
  // songs.
  ASSERT_TRUE(SongStore);
  TListSongs songs;
  EXPECT_EQ(SongStore->ReadSongs(0, "", true, songs), 0);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(DatabaseFilePath)) << shown[0].toStdString();
  // The damaged file is not replaced by a fresh template copy; its bytes stay as they were.
  EXPECT_EQ(zv::test::readBytes(DatabaseFilePath.toStdString()), garbage);
}
