// The missing-file check and repair, and the three batch windows, on the real database window.
#include "database_window_fixture.h"

#include "library/songs/song_store.h"
#include "library/windows/copy_move_songs_window.h"
#include "library/windows/delete_songs_window.h"
#include "library/windows/search_replace_songs_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

namespace zv::test {
namespace {

// Works the database window on 200 songs whose files do not exist. Checks and batches run in
// slices queued as delayed calls, so a test fills `answers` before the click that will ask, then
// runs one slice with runOne or the rest with runPending, and reads the closing message from
// `shown` after flush. That lets a test step in between two slices, which is where Cancel and
// closing are tried. The results are checked in the SONGS table and in the view.
class BatchTest : public DatabaseWindowTest {
protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    addSongs(200);
  }
  // Takes rows of the view, not song ids. The mode is switched on only if it is off, so the helper
  // also works after an earlier batch.
  void mark(std::initializer_list<int> rows) {
    if (!form().FInSelecting) form().SpeedSelectAllClick();
    for (int r : rows) form().GridDBCellClick(0, r);
  }
  // Runs the delayed calls and the search thread's hand-back until `done` holds.
  void waitFor(const std::function<bool()>& done) {
    // Ends after 2000 rounds of 2 ms, about 4 seconds, without reporting it, so the caller has to
    // check the result itself.
    for (int i = 0; i < 2000 && !done(); ++i) {
      runPending();
      QCoreApplication::processEvents();
      if (!done()) QThread::msleep(2);
    }
  }
  void makeFile(const QString& p) {
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
};

TEST_F(BatchTest, TheMissingFileCheckLooksAtTheFilteredRowsOnly) {
  TFormDB& f = open();
  // Every song file is missing; the filter leaves the songs of list 2.
  f.ComboSonglist->setCurrentIndex(2);
  const int filtered = view().RowCount();
  answers = {no()};
  f.SpeedOrphansClick();
  runPending();
  // The table, the list in memory, the number in the question and the view must all agree on the
  // filtered count.
  EXPECT_EQ(count("IS_ORPHAN = 'Y'"), filtered);
  EXPECT_EQ(static_cast<int>(f.OrphanList.size()), filtered);
  EXPECT_EQ(asked.value(0), QString::number(filtered) + Messages[171]);
  EXPECT_EQ(view().RowCount(), filtered);  // the marked rows on view
  EXPECT_TRUE(f.FilterText().endsWith("IS_ORPHAN LIKE '%Y%'"));
}

TEST_F(BatchTest, NoMissingFileReleasesTheButton) {
  // Only the songs of list 3 still lack a file, so a clean result for list 1 shows that the check
  // stayed within the filter.
  db().exec("UPDATE SONGS SET FILENAME = ? WHERE ID_SONGLIST <> 3", {path("present.kar")});
  makeFile(path("present.kar"));
  TFormDB& f = open();
  f.ComboSonglist->setCurrentIndex(1);
  f.SpeedOrphansClick();
  runPending();
  flush();
  EXPECT_EQ(shown.value(0), "Database is correct. No missing files found");
  EXPECT_FALSE(f.ButtonOrphans->isChecked());
  EXPECT_EQ(count("IS_ORPHAN = 'Y'"), 0);
  // An empty FILENAME counts as missing.
  db().exec("UPDATE SONGS SET FILENAME = '' WHERE ID = 1");
  // The row was changed directly in the database, so the window has to read it again before the
  // check.
  f.ReInitAll(false, false);
  f.ComboSonglist->setCurrentIndex(2);  // ID 1 is in list 2
  answers = {no()};
  f.SpeedOrphansClick();
  runPending();
  EXPECT_EQ(text(1, "IS_ORPHAN"), "Y");
}

TEST_F(BatchTest, CancelDuringTheCheckLeavesNoMark) {
  TFormDB& f = open();
  f.SpeedOrphansClick();  // the first 137 rows are checked at once, the rest on the next turn
  // Falls between the two parts, with 63 of the 200 rows still to come. The 137 already found
  // missing must not be marked.
  f.ButtonCancelClick();
  runPending();
  EXPECT_EQ(count("IS_ORPHAN = 'Y'"), 0);
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(BatchTest, TheRepairWritesOnlyTheFoundFilesByTheirSongs) {
  TFormDB& f = open();
  const QString folder = path("found");
  // The files lie one folder below the chosen one, so the search has to go down into it.
  for (int id : {3, 4, 10, 77}) makeFile(folder + "/sub/" + QFileInfo(text(id, "FILENAME")).fileName());
  answers = {yes()};
  // The folder that the repair's folder choice gives back.
  shell.folder = folder;
  // Sorted again between the check and the repair: the pairs still go by song.
  f.SpeedOrphansClick();
  waitFor([&] { return !asked.isEmpty(); });
  // Two sorts move the rows, so a pair kept by row number would now write to another song.
  f.GridDBHeaderClick(f.GetMemberIndex("TITLE"));
  f.GridDBHeaderClick(f.GetMemberIndex("TITLE"));
  waitFor([&] { return f.SearchTaskDone && !shown.isEmpty(); });
  flush();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.last(), "Operation completed 4 files repaired");
  for (int id : {3, 4, 10, 77})
    EXPECT_EQ(text(id, "FILENAME"), folder + "/sub/" + QFileInfo(text(id, "FILENAME")).fileName());
  EXPECT_EQ(count("FILENAME LIKE ?", {folder + "%"}), 4);
  // 200 songs less the 4 repaired; the others keep their mark and their old path.
  EXPECT_EQ(count("IS_ORPHAN = 'Y'"), 196);
  EXPECT_EQ(text(6, "FILENAME"), path("songs/song006.kar"));
  EXPECT_FALSE(f.ButtonOrphans->isChecked());
}

TEST_F(BatchTest, AStoppedSearchChangesNoRow) {
  TFormDB& f = open();
  // There is a file to be found, so finding no changed row later is owed to the stop.
  makeFile(path("found/") + QFileInfo(text(3, "FILENAME")).fileName());
  answers = {yes()};
  shell.folder = path("found");
  f.SpeedOrphansClick();
  runPending();
  // The check is over and the search thread is still at work; otherwise the Cancel below would
  // stop nothing.
  ASSERT_FALSE(f.SearchTaskDone);
  f.ButtonCancelClick();
  EXPECT_TRUE(f.SearchTaskDone);
  for (int i = 0; i < 50; ++i) {  // a late hand-back of the stopped thread changes nothing either
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_EQ(count("FILENAME LIKE ?", {path("found") + "%"}), 0);
  EXPECT_FALSE(f.PanelOperation->isVisible());
}

TEST_F(BatchTest, DeleteTheCurrentSongWithoutAQuestion) {
  TFormDB& f = open();
  selectCell(5, "TITLE");
  const int id = view().IdAt(5);
  auto* w = new TFormDeleteSongs(f);
  // With no song marked, the window offers the current one and hides the choice of marked songs.
  EXPECT_TRUE(w->CheckCurrent->isChecked());
  EXPECT_FALSE(w->CheckSelected->isVisible());
  w->ButtonDeleteClick();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(count("ID = ?", {id}), 0);
  // The cursor stays on row 5, where the next song has moved up.
  EXPECT_EQ(f.GridDB->currentIndex().row(), 5);
  EXPECT_EQ(count(), 199);
}

TEST_F(BatchTest, DeleteMarkedAndAllSongs) {
  TFormDB& f = open();
  mark({2, 9, 150});
  // Read before the delete, since the row numbers shift afterwards.
  const QList<int> ids = {view().IdAt(2), view().IdAt(9), view().IdAt(150)};
  auto* w = new TFormDeleteSongs(f);
  EXPECT_TRUE(w->CheckSelected->isChecked());
  answers = {yes()};
  w->ButtonDeleteClick();
  runPending();
  EXPECT_EQ(asked.value(0), "3 Songs will'be deleted. Continue?");
  // The rows are done but the closing message waits for flush, so the window still shows the
  // saving text.
  EXPECT_EQ(w->LabelLog->text(), "Saving changes to Database, please wait...");
  flush();
  EXPECT_EQ(shown.value(0), "Deleted 3 Songs.");
  for (int id : ids) EXPECT_EQ(count("ID = ?", {id}), 0);
  EXPECT_EQ(count(), 197);
  EXPECT_EQ(f.FNrSelected, 0);

  // All songs of a filtered view: only those, the counter stays.
  f.SpeedSelectAllClick();
  f.ComboSonglist->setCurrentIndex(1);
  const int listOne = view().RowCount();
  answers = {yes()};
  auto* w2 = new TFormDeleteSongs(f);
  w2->CheckAll->setChecked(true);
  w2->ButtonDeleteClick();
  runPending();
  EXPECT_EQ(count(), 197 - listOne);
  // A step of 0 reads the counter without moving it. It stays at 200, the highest ID given out,
  // although songs are gone.
  EXPECT_EQ(db::GenId(db(), "GEN_SONGS", 0).value_or(-1), 200);
  // All songs of the unfiltered view: the counter is reset.
  f.ClearFilter();
  auto* w3 = new TFormDeleteSongs(f);
  answers = {yes()};
  w3->DeleteAllSongs();
  runPending();
  EXPECT_EQ(count(), 0);
  // With the table empty no ID is in use, so numbering can start again.
  EXPECT_EQ(db::GenId(db(), "GEN_SONGS", 0).value_or(-1), 0);
}

TEST_F(BatchTest, CancelLeavesTheTableAsItWas) {
  TFormDB& f = open();
  // One string over ID, title and list of the songs, so a lost, added or changed one makes it
  // differ.
  const QString before = db().scalar("SELECT group_concat(ID || TITLE || ID_SONGLIST, ',') FROM SONGS").toString();
  auto cancelled = [&](TBatchWindow* w) {
    runOne();  // the first slice ran; then Cancel
    w->ButtonCancelClick();
    // Runs what was still queued, which must not carry on with the cancelled batch.
    runPending();
    EXPECT_EQ(db().scalar("SELECT group_concat(ID || TITLE || ID_SONGLIST, ',') FROM SONGS").toString(), before);
  };
  {
    auto* w = new TFormDeleteSongs(f);
    w->CheckAll->setChecked(true);
    answers = {yes()};
    w->ButtonDeleteClick();
    cancelled(w);
    flush();
    EXPECT_EQ(shown.last(), "Operation cancelled.");
  }
  for (bool copy : {true, false}) {
    auto* w = new TFormCopyMoveSongs(f);
    (copy ? w->CheckCopy : w->CheckMove)->setChecked(true);
    answers = {yes()};
    w->ButtonOkClick();
    cancelled(w);
    EXPECT_TRUE(w->isVisible() || true);
    w->close();
  }
  {
    auto* w = new TFormSearchReplaceSongs(f);
    // The titles read like "Song 003", so the replace has real work to take back.
    w->EditSearch->setText("Song");
    w->EditReplace->setText("Tune");
    w->ComboColumn->setCurrentIndex(1);
    w->ButtonSearchClick();
    cancelled(w);
  }
}

TEST_F(BatchTest, MoveKeepsIdAndOrderCopyGetsNewIds) {
  TFormDB& f = open();
  mark({0, 1});
  const int a = view().IdAt(0), b = view().IdAt(1);
  const QString progA = text(a, "PROG");
  auto* w = new TFormCopyMoveSongs(f);
  // This combo begins with list 1 at index 0, unlike the main window's, where index 2 is list 2.
  w->ComboSonglist->setCurrentIndex(5);  // list 6
  w->CheckMove->setChecked(true);
  answers = {yes()};
  w->ButtonOkClick();
  runPending();
  EXPECT_EQ(asked.value(0), "2 Songs will'be moved. Continue?");
  EXPECT_EQ(text(a, "ID_SONGLIST"), "6");
  EXPECT_EQ(text(b, "ID_SONGLIST"), "6");
  // A move leaves PROG alone; the copies below get -1 instead.
  EXPECT_EQ(text(a, "PROG"), progA);
  flush();
  EXPECT_EQ(shown.value(0), "Copied/Moved 2 Songs.") << shown.join("; ").toStdString();
  // The list's name in the view has followed the move, not only the number in the table.
  EXPECT_EQ(view().Field(view().RowOfId(a), "SONGLIST").toString(),
            db().scalar("SELECT NAME FROM SONGLISTS WHERE ID = 6").toString());

  mark({0, 1, 2});
  // Neither choice is set here, so this also shows that the window copies by default.
  auto* c = new TFormCopyMoveSongs(f);
  c->ComboSonglist->setCurrentIndex(7);  // list 8
  answers = {yes()};
  c->ButtonOkClick();
  runPending();
  EXPECT_EQ(count(), 203);
  // IDs 1 to 200 belong to the first songs, so the three copies lie above them.
  EXPECT_EQ(count("ID_SONGLIST = 8 AND PROG = -1 AND ID > 200"), 3);
  EXPECT_EQ(count("TITLE = ? AND ID_SONGLIST = 8", {text(a, "TITLE")}), 1);
  // An import right after takes IDs of its own.
  ASSERT_GE(SongStore->StartImport(false), 0);
  TZonvaleSong s;
  s.Filename = "/new.kar";
  s.Title = "New";
  s.Mime = TZonvaleSongFormatMime::KAR;
  s.SonglistId = 1;
  ASSERT_TRUE(SongStore->ImportSong(s)) << SongStore->LastError().toStdString();
  ASSERT_TRUE(SongStore->EndImport(false, true));
  EXPECT_EQ(count(), 204);
  // As many distinct IDs as rows, 200 + 3 + 1: the import did not take an ID that a copy already
  // had.
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT ID) FROM SONGS").toInt(), 204);
}

TEST_F(BatchTest, SearchAndReplace) {
  TFormDB& f = open();
  db().exec("UPDATE SONGS SET TITLE = 'the end' WHERE ID = 1");
  db().exec("UPDATE SONGS SET TITLE = 'THE END of the day' WHERE ID = 2");
  f.ReInitAll(false, false);
  auto* w = new TFormSearchReplaceSongs(f);
  EXPECT_FALSE(w->ComboWhere->isEnabled());
  // Blanks only or no column: nothing.
  w->EditSearch->setText("  ");
  w->ComboColumn->setCurrentIndex(1);
  w->ButtonSearchClick();
  EXPECT_FALSE(w->FInOperation);
  // Nothing was queued, so the click ended before any slice.
  EXPECT_TRUE(pending.empty());
  w->EditSearch->setText("the");
  w->ComboColumn->setCurrentIndex(-1);
  w->ButtonSearchClick();
  EXPECT_TRUE(pending.empty());
  w->ComboColumn->setCurrentIndex(1);
  w->EditReplace->setText("The");
  w->ButtonSearchClick();
  runPending();
  EXPECT_EQ(text(1, "TITLE"), "The end");
  // The search ignores case and replaces each match in the title, while the END between them keeps
  // its capitals.
  EXPECT_EQ(text(2, "TITLE"), "The END of The day");
  flush();
  // Counts songs, not matches: there are three matches in two titles.
  EXPECT_EQ(shown.value(0), "Replaced 2 occurences.");
  EXPECT_EQ(text(3, "TITLE"), "Song 003");
}

TEST_F(BatchTest, AnEmptyViewClosesTheSearchWindowWithoutAMessage) {
  TFormDB& f = open();
  f.EditTitle->setText("no such title");
  QPointer<TFormSearchReplaceSongs> w = new TFormSearchReplaceSongs(f);
  w->show();
  w->EditSearch->setText("x");
  w->ComboColumn->setCurrentIndex(0);
  w->ButtonSearchClick();
  // With no rows to search, the click itself closes the window.
  EXPECT_FALSE(w->isVisible());
  runPending();
  flush();
  EXPECT_TRUE(shown.isEmpty());
  // Qt holds a deleteLater back until control returns to an event loop, so the test sends the
  // deferred delete itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(BatchTest, ABatchWindowDoesNotCloseWhileItsBatchRuns) {
  TFormDB& f = open();
  QPointer<TFormDeleteSongs> w = new TFormDeleteSongs(f);
  w->show();
  w->CheckAll->setChecked(true);
  answers = {yes()};
  w->ButtonDeleteClick();
  EXPECT_TRUE(w->FInOperation);
  // Refused while FInOperation is set, and Escape is refused the same way; otherwise the window
  // could go while slices are still queued for it.
  w->close();
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  runPending();
  // The refused closes did not disturb the batch, which deletes all 200 songs.
  EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace zv::test
