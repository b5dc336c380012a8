// The database window's commands on whole databases (new, load, save a copy) and the interchange import.
#include "database_window_fixture.h"

#include "library/database/database_template.h"
#include "library/database/schema_upgrade.h"
#include "library/files/dbex_import.h"
#include "library/songs/songlist_slots.h"
#include "playback/text/code_page.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace zv::test {
namespace {

// Drives the new, load and save commands and the interchange import against real files, then
// checks both the database and what the window shows of it. The fixture tests start from twenty
// songs. Questions and file dialogs take their replies from `answers`, which has to be filled
// before the click that asks. The import works in delayed calls, so importDbex runs the queue one
// call at a time until the completion callback has delivered a result. Failure cases compare
// songs, view and index SQL with their state before the command.
class FilesTest : public DatabaseWindowTest {
protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    addSongs(20);
  }
  // Writes the bytes unchanged, so the caller decides the encoding. A failed ASSERT_TRUE only
  // leaves this helper: the test is marked as failed but runs on.
  void writeDbex(const QByteArray& bytes) {
    QFile f(path(DbexFileName.toStdString()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The song table's indexes as the schema holds them.
  QStringList songIndexes() {
    QStringList sql;
    // Sorting by name keeps the lists comparable when an import drops the indexes and builds them
    // again in another order.
    db::Cursor c = db().query("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'SONGS' ORDER BY name");
    while (c.next()) sql << c.value(0).toString();
    return sql;
  }
  // Runs ImportDbEx to its end; the result and the error.
  std::pair<bool, QString> importDbex(const QString& base, int cancelAfterSlices = -1) {
    std::optional<std::pair<bool, QString>> result;
    form().ImportDbEx(base, [&](bool ok, const QString& e) { result = std::make_pair(ok, e); });
    int slices = 0;
    // Ends at the callback or when the queue runs dry. In the second case value_or below reports a
    // failure with "no result" instead of looping for ever.
    while (!result && runOne()) {
      // The count starts at 1, so the default -1 never matches, and a value of 1 presses Cancel
      // once, right after the first delayed call.
      if (++slices == cancelAfterSlices) form().ButtonCancelClick();
    }
    return result.value_or(std::make_pair(false, QString("no result")));
  }
};

TEST_F(FilesTest, ANewDatabaseIsEmptyWithTheTemplatesLists) {
  TFormDB& f = open();
  answers = {yes()};
  f.SpeedNewDBClick();
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(DatabaseName, "New database.zgdbs");
  EXPECT_EQ(ReadSetting("global", "database_name", ""), "New database.zgdbs");
  EXPECT_EQ(view().RowCount(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SONGLISTS").toInt(), 41);
  EXPECT_TRUE(f.PanelStatusMiddle->text().startsWith("New database.zgdbs"));
  // No: nothing changes.
  addSongs(3);
  // Three songs went in first, so a table emptied in spite of the No would show up as 0.
  answers = {no()};
  f.SpeedNewDBClick();
  EXPECT_EQ(count(), 3);
}

TEST_F(FilesTest, SavingACopyAndLoadingItBack) {
  TFormDB& f = open();
  const QString folder = path("copies");
  QDir().mkpath(folder);
  // The name has no extension; the checks below expect the command to add .zgdbs.
  answers = {file(folder + "/Backup")};
  f.SpeedSaveDBClick();
  ASSERT_TRUE(QFileInfo::exists(folder + "/Backup.zgdbs"));
  EXPECT_EQ(DatabaseName, "Backup.zgdbs");
  EXPECT_TRUE(f.PanelStatusMiddle->text().startsWith("Backup.zgdbs   Songs: Total 20"));
  // The message box is queued, so it reaches `shown` only after the events have been processed.
  flush();
  EXPECT_EQ(shown.value(0), "Database saved as Backup.zgdbs correctly");
  // The live database is open and working afterwards.
  EXPECT_EQ(view().RowCount(), 20);
  // The live database drops to 5 songs while the first copy holds 20, so the second save can be
  // told from the first.
  db().exec("DELETE FROM SONGS WHERE ID > 5");
  // Saving over the copy replaces it.
  answers = {file(folder + "/Backup.db")};
  // The chosen name ends in .db, yet the copy is opened as Backup.zgdbs: the extension is
  // replaced.
  f.SpeedSaveDBClick();
  {
    db::Database copy;
    ASSERT_TRUE(copy.open(folder + "/Backup.zgdbs"));
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM SONGS").toInt(), 5);
  }
  // Loading a copy that does not exist changes nothing.
  answers = {yes(), file(folder + "/Nothing.zgdbs")};
  // Takes two replies in this order: Yes to the question, then the file to load.
  f.SpeedLoadDBClick();
  flush();
  EXPECT_EQ(shown.last(), "File does not exist / operation cancelled.");
  EXPECT_EQ(count(), 5);
  // A copy of an older schema is upgraded and its lists and caches are read.
  const QString old = folder + "/Old.zgdbs";
  ASSERT_TRUE(MakeFirstSchemaDatabase(old));
  {
    db::Database o;
    ASSERT_TRUE(o.open(old));
    ASSERT_EQ(o.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, MIME, PROG) VALUES (1, 1, '/a.kar', "
                     "'Old song', 'KAR', 10)"),
              1)
        << o.lastError().toStdString();
  }
  answers = {yes(), file(old)};
  f.SpeedLoadDBClick();
  EXPECT_EQ(DatabaseName, "Old.zgdbs");
  EXPECT_EQ(ReadOrCreateSchemaVersion(db()), kNewestSchemaVersion);
  EXPECT_EQ(view().RowCount(), 1);
  EXPECT_EQ(view().Field(0, "TITLE").toString(), "Old song");
  ASSERT_TRUE(SongStore);
  // The song was inserted with ID_SONGLIST 1 and is found at index 0, as the store counts lists
  // from zero.
  EXPECT_EQ(SongStore->Songs(0).size(), 1u);
  // A damaged copy: the live database stays.
  QFile bad(folder + "/Bad.zgdbs");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a database at all");
  bad.close();
  answers = {yes(), file(folder + "/Bad.zgdbs")};
  f.SpeedLoadDBClick();
  // The one row is still that of Old.zgdbs, the database loaded just before.
  EXPECT_EQ(view().RowCount(), 1);
  EXPECT_EQ(count(), 1);
}

TEST_F(FilesTest, AFailedCopyKeepsTheOldCopyAndTheLiveDatabase) {
  TFormDB& f = open();
  const QString target = path("Keep.zgdbs");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("the old copy");
  old.close();
  // A folder where the temporary file goes stops the copy (for root too).
  QDir().mkpath(target + ".part/x");
  // Both the variable and the stored setting get a known name first, so that a failed save which
  // changes the name is noticed below.
  DatabaseName = "Live.zgdbs";
  WriteSetting("global", "database_name", DatabaseName);
  answers = {file(target)};
  f.SpeedSaveDBClick();
  flush();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.last().startsWith("Database not saved: ")) << shown.last().toStdString();
  QFile check(target);
  ASSERT_TRUE(check.open(QIODevice::ReadOnly));
  // The old copy is plain text, not a database, so finding it byte for byte shows that the failed
  // save did not write over it.
  EXPECT_EQ(check.readAll(), "the old copy");
  EXPECT_EQ(DatabaseName, "Live.zgdbs");
  EXPECT_TRUE(DMMain->Connected());
  EXPECT_EQ(view().RowCount(), 20);
  // Posting through the view and reading back with SQL shows more than Connected(): the reopened
  // or kept connection must still accept writes.
  ASSERT_TRUE(view().SetField(0, "TITLE", "still works"));
  ASSERT_TRUE(view().Post());
  EXPECT_EQ(text(view().IdAt(0), "TITLE"), "still works");
}

TEST(DbexLine, GoodLines) {
  struct Case {
    QString line;
    QString filename, media, mask;
    int start, end;
    bool skip;
  };
  const QString base = "/Users/x/Sync";
  // A line needs 18 fields; media path, start, end and channel mask may follow. Backslashes become
  // slashes and relative paths hang under the base, so list07\My song.mid gives
  // /Users/x/Sync/list07/My song.mid. In the third line the media field is empty and x and y are
  // no numbers, which leaves both positions at 0 without an error.
  const std::vector<Case> cases = {
      {"7|My song|Me|Him|list07\\My song.mid|Y|MID|120|100|0|80|1|2|3|4|5|6|7", "/Users/x/Sync/list07/My song.mid", "",
       "", 0, 0, false},
      {"7|T|S|A|a.kar|N|KAR|120|110|-2|90|1|2|3|4|5|6|7|_extra_files_\\pics\\a.jpg|1000|2000|0101",
       "/Users/x/Sync/a.kar", "/Users/x/Sync/_extra_files_/pics/a.jpg", "0101", 1000, 2000, false},
      {"7|T|S|A|b.mp3|N|MP3|0|100|0|80|1|2|3|4|5|6|7||x|y", "/Users/x/Sync/b.mp3", "", "", 0, 0, false},
      {"7|T|S|A|notes.xyz|N||0|100|0|80|1|2|3|4|5|6|7", "/Users/x/Sync/notes.xyz", "", "", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    TZonvaleSong s;
    bool skip = false;
    QString error;
    // A line to be skipped is not an error: notes.xyz with its empty kind still returns true and
    // only sets `skip`.
    ASSERT_TRUE(ReadDbexLine(c.line, base, s, skip, error)) << error.toStdString();
    EXPECT_EQ(s.Filename, c.filename);
    EXPECT_EQ(s.Media1, c.media);
    EXPECT_EQ(s.MaskChannels, c.mask);
    EXPECT_EQ(s.StartPos, c.start);
    EXPECT_EQ(s.EndPos, c.end);
    EXPECT_EQ(skip, c.skip);
  }
}

TEST_F(FilesTest, TheInterchangeImportReplacesTheSongs) {
  TFormDB& f = open();
  const QStringList indexesBefore = songIndexes();
  ASSERT_FALSE(indexesBefore.isEmpty());
  QByteArray lines;
  // Both %2 marks take i. For i = 7 the line has list 1 + 7 % 3 = 2, the title ending in 7 and the
  // file list\f7.kar, the values looked up below.
  for (int i = 1; i <= 450; ++i)
    lines += QString("%1|Tit\u00e8 %2|S|A|list\\f%2.kar|Y|KAR|120|100|0|80|1|2|3|4|5|6|7\r\n").arg(1 + i % 3).arg(i).toUtf8();
  lines += "1|Doc|S|A|x.xyz|N||0|100|0|80|1|2|3|4|5|6|7\r\n";  // kind NONE: skipped
  writeDbex(ToCodePageBytes(QString::fromUtf8(lines)));
  const auto [ok, error] = importDbex("/base");
  ASSERT_TRUE(ok) << error.toStdString();
  EXPECT_EQ(songIndexes(), indexesBefore);
  // Of 451 lines one is skipped, and the twenty earlier songs are gone.
  EXPECT_EQ(count(), 450);
  EXPECT_EQ(count("TITLE = ?", {QString::fromUtf8("Tit\u00e8 7")}), 1);
  EXPECT_EQ(count("FILENAME = '/base/list/f7.kar'"), 1);
  EXPECT_EQ(view().RowCount(), 450);
  EXPECT_EQ(db().scalar("SELECT MIN(ID) FROM SONGS").toInt(), 1);  // GEN_SONGS was reset
  EXPECT_FALSE(f.PanelOperation->isVisible());
}

TEST_F(FilesTest, ABadInterchangeFileKeepsThePreviousSongs) {
  open();
  const QStringList indexesBefore = songIndexes();
  struct Case {
    const char* name;
    QByteArray bytes;  // empty: no file
    QString reason;
    int cancelAfter = -1;
  };
  const QByteArray good = "1|T|S|A|a.kar|Y|KAR|120|100|0|80|1|2|3|4|5|6|7\n";
  // Far more lines than one 100 ms slice imports on a fast, idle core, so the cancel comes mid-import.
  QByteArray many;
  for (int i = 0; i < 200000; ++i) many += good;
  const std::vector<Case> cases = {
      {"no file", {}, "Cannot read"},
      {"a blank line", good + "\n" + good, "Line 2"},
      {"a tempo that is no number", good + "1|T|S|A|a.kar|Y|KAR|fast|100|0|80|1|2|3|4|5|6|7\n", "Line 2"},
      {"17 fields", "1|T|S|A|a.kar|Y|KAR|120|100|0|80|1|2|3|4|5|6\n", "Line 1: 17 fields"},
      {"a path out of the base", good + "1|T|S|A|..\\..\\etc\\passwd|Y|KAR|120|100|0|80|1|2|3|4|5|6|7\n", "Line 2"},
      {"an absolute media path", "1|T|S|A|a.kar|Y|KAR|120|100|0|80|1|2|3|4|5|6|7|/etc/x.jpg\n", "Line 1"},
      {"cancelled", many, "cancelled", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the case before, so that a case with empty bytes really runs without one.
    QFile::remove(path(DbexFileName.toStdString()));
    if (!c.bytes.isEmpty()) writeDbex(c.bytes);
    const auto [ok, error] = importDbex("/base", c.cancelAfter);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    EXPECT_EQ(count(), 20);
    // The lines in these files have the title T, so this catches old songs swapped for new ones
    // even if the number were right.
    EXPECT_EQ(count("TITLE = 'Song 001'"), 1);
    EXPECT_EQ(view().RowCount(), 20);
    EXPECT_EQ(songIndexes(), indexesBefore);
    // A transaction left open by a failed import would hold up later work on the connection.
    EXPECT_FALSE(DMMain->TRMain.Active());
  }
}

TEST_F(FilesTest, StrayBarsLongLinesAndOtherEncodingsReadWithoutACrash) {
  open();
  // The run of 200000 x has no bar and so is one field where 18 are needed: the import must fail
  // whatever it makes of the stray bars.
  writeDbex(QByteArray("1|T|S|A|a.kar|Y|KAR|120|100|0|80|1|2|3|4|5|6|7|||||||||\n") + QByteArray(200000, 'x') +
            "\n\xff\xfe\x00\x31|\n");
  const auto [ok, error] = importDbex("/base");
  EXPECT_FALSE(ok);
  EXPECT_EQ(count(), 20);
}

}  // namespace
}  // namespace zv::test
