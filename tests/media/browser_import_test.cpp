// The file browser's folder import into a songlist: the road through its panels, batches and STOP, the
// reports, the name and flags of the slot, and the refusals.
#include "browser_fixture.h"

#include "library/database/data_module.h"
#include "library/songs/song_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zv;

namespace {

// Drives the folder import of the file browser through its real buttons, from choosing a slot to
// the closing report. Tests put small files in the folder tree, show the form, walk the road with
// importInto or click by click, and then compare the stored songs, the messages and the form's
// state. ImportYieldHook is the way into a running import: the form calls it with the number of
// files done so far, and a test uses that moment to read progress, press STOP, close the form or
// close the database. Slots count from 0 here, while the song store numbers its lists from 1.
class BrowserImportTest : public test::BrowserTest {
protected:
  // `count` tiny sheets the import stores without a probe.
  void sheets(int count, const QString& stem = "sheet") {
    // Numbers are padded to four digits, "sheet 0007.pdf", so order by name is order by number.
    for (int i = 0; i < count; ++i) touch(QString("%1 %2.pdf").arg(stem).arg(i, 4, 10, QLatin1Char('0')), "%PDF-1.4\n");
  }
  // The road: Select, the slot, YES, the name and flags, Import.
  void importInto(int slot, const QString& name = "My list") {
    QTest::mouseClick(form->ButtonSelect, Qt::LeftButton);
    ASSERT_TRUE(form->PanelSaveto->isVisible());
    form->ComboSongList->setCurrentIndex(slot);
    QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
    ASSERT_TRUE(form->PanelEditNameList->isVisible());
    form->EditSlistName->setText(name);
    QTest::mouseClick(form->ButtonImport, Qt::LeftButton);
  }
  // Slot 4 is list 5 of the store.
  int stored(int slot) const { return int(SongStore->Songs(slot + 1).size()); }
};

// Twelve sheets and one text file make the 13 files of the question, the progress label and the
// report.
TEST_F(BrowserImportTest, TheRoadSavesTheSlotAsksAndImportsWithProgress) {
  sheets(12);
  touch("words.txt", "some words\n");
  show(BMT_Folder, tree);
  QStringList progress;
  form->ImportYieldHook = [&](int) { progress << form->labelFileImport1->text(); };
  form->CheckBoxSkipDuplicates->setChecked(false);
  QTest::mouseClick(form->ButtonSelect, Qt::LeftButton);
  form->ComboSongList->setCurrentIndex(4);
  EXPECT_EQ(CurrentSonglist, 4);
  EXPECT_EQ(form->LabelSonglist->text(), "Current SongList : 5");
  QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
  form->EditSlistName->setText("Sheets");
  form->CheckBoxRandom->setChecked(true);
  int reinit = 0;
  DatabaseWindowReInitAll = [&](bool a, bool b) {
    ++reinit;
    EXPECT_TRUE(a && b);  // the database window is not shown: the light re-initialisation
  };
  QTest::mouseClick(form->ButtonImport, Qt::LeftButton);
  EXPECT_EQ(questions, QStringList{"Import all in Database\r\n(13) files"});
  EXPECT_EQ(stored(4), 13);
  // value() gives an empty string when nothing was recorded, so the check fails without reading
  // past the end of the list.
  EXPECT_EQ(progress.value(0), "Import file :1 of 13");
  // The counts the user sees move: 1, then 10 (a slow machine yields in between too, every 40 ms).
  EXPECT_TRUE(progress.contains("Import file :10 of 13")) << progress.join(", ").toStdString();
  EXPECT_EQ(form->labelFileImport1->text(), "Import file :13 of 13");
  EXPECT_EQ(flushMessages(), QStringList{"13 files imported"});
  EXPECT_EQ(reinit, 1);
  EXPECT_TRUE(DatabaseWindowReInitPending);
  EXPECT_FALSE(WarningsSuppressed);
  EXPECT_FALSE(form->PanelImport->isVisible());
  EXPECT_FALSE(form->PanelEditNameList->isVisible());
  EXPECT_EQ(LastOpenedSonglist, -255);
  EXPECT_EQ(SonglistNames[4], "Sheets");
  EXPECT_TRUE(SonglistRandom[4]);
  EXPECT_TRUE(form->ComboSongList->itemText(4).startsWith("Sheets - 5 (13) songs"));
  // What the database holds, read again.
  LOAD_SONGLISTS(-1);
  EXPECT_EQ(SonglistNames[4], "Sheets");
}

// Files are committed in batches of 1000. STOP comes at 1500, so the first batch stays and the 500
// files of the open one are dropped. The message is "Operation Stopped" because something was
// kept.
TEST_F(BrowserImportTest, StopAfterOneBatchKeepsItAndTheListShowsIt) {
  sheets(2500);
  show(BMT_Play, tree);
  form->ImportYieldHook = [&](int imported) {
    // Tested with >= because the yields also depend on the clock and need not fall on exactly
    // 1500.
    if (imported >= 1500) QTest::mouseClick(form->ButtonStopImport, Qt::LeftButton);
  };
  importInto(2);
  EXPECT_EQ(stored(2), 1000);
  EXPECT_TRUE(flushMessages().contains("Operation Stopped"));
  EXPECT_FALSE(flushMessages().contains("1500 files imported"));
}

// With no batch committed, the same button leaves the slot empty and the message is "Operation
// Aborted".
TEST_F(BrowserImportTest, StopBeforeTheFirstBatchKeepsNothing) {
  sheets(1200);
  show(BMT_Folder, tree);
  // The last point before the first batch is committed where STOP is answered.
  form->ImportYieldHook = [&](int imported) {
    if (imported >= 990 && imported < 1000) form->ButtonStopImportClick();
  };
  importInto(1);
  EXPECT_EQ(stored(1), 0);
  EXPECT_EQ(flushMessages(), QStringList{"Operation Aborted"});
}

// The files are numbered 00 to 19. The first sixteen, up to 15, are named in the report, and the
// remaining 20 - 16 = 4 appear as a number.
TEST_F(BrowserImportTest, InvalidFilesAreReportedSixteenByName) {
  for (int i = 0; i < 20; ++i) touch(QString("broken %1.mid").arg(i, 2, 10, QLatin1Char('0')), "not a song");
  show(BMT_Folder, tree);
  importInto(0);
  const QStringList shown = flushMessages();
  ASSERT_EQ(shown.size(), 1);  // nothing imported: no count message
  const QString& report = shown[0];
  EXPECT_TRUE(report.startsWith("20 song not valid or error while importing\n\r"));
  EXPECT_TRUE(report.contains("broken 15.mid\n\r"));
  EXPECT_FALSE(report.contains("broken 16.mid"));
  EXPECT_TRUE(report.endsWith("and other 4 songs\n\r"));
}

// The second round goes to the same slot, since the current songlist is still 3. All three files
// are skipped, and the skip report is the one message: no count of imported files follows.
TEST_F(BrowserImportTest, DuplicatesAreSkippedAndReportedWhenAsked) {
  sheets(3);
  show(BMT_Folder, tree);
  importInto(3);
  EXPECT_EQ(stored(3), 3);
  EXPECT_EQ(flushMessages(), QStringList{"3 files imported"});
  // flushMessages() would otherwise return the report of the first import again.
  messages.clear();
  QTest::mouseClick(form->ButtonSelect, Qt::LeftButton);
  QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
  form->CheckBoxSkipDuplicates->setChecked(true);
  EXPECT_TRUE(SkipDuplicates);
  QTest::mouseClick(form->ButtonImport, Qt::LeftButton);
  const QStringList shown = flushMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("3 song already in database, skipped"));
  EXPECT_EQ(stored(3), 3);
}

// With nothing marked the import runs over an empty selection: no question, no message, and the
// label stays at 0 of 5.
TEST_F(BrowserImportTest, SelectionModeImportsOnlyTheMarkedFilesWithoutAsking) {
  sheets(5);
  show(BMT_Folder, tree);
  QTest::mouseClick(form->ButtonSelection, Qt::LeftButton);
  importInto(6);  // nothing marked
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(stored(6), 0);
  EXPECT_EQ(form->labelFileImport1->text(), "Import file :0 of 5");
  EXPECT_TRUE(flushMessages().isEmpty());
  // In selection mode a click on a row marks it. The import clears the marks when it is done, so
  // the count of selected rows is 0 afterwards.
  form->RowClicked(1);
  form->RowClicked(3);
  importInto(6);
  EXPECT_EQ(stored(6), 2);
  EXPECT_EQ(form->BrowserCountSelected(), 0);
}

// Name and flags are saved before the question is asked, so a No stops the import but not the
// renaming. Slot 4 with an empty name becomes "F5".
TEST_F(BrowserImportTest, AnEmptyNameIsTheSlotsNumberAndDecliningKeepsNameAndFlags) {
  sheets(2);
  show(BMT_Folder, tree);
  answerYes = false;
  QTest::mouseClick(form->ButtonSelect, Qt::LeftButton);
  form->ComboSongList->setCurrentIndex(4);
  QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
  form->EditSlistName->clear();
  form->CheckBoxLoop->setChecked(true);
  QTest::mouseClick(form->ButtonImport, Qt::LeftButton);
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(stored(4), 0);
  // Read back from the database, so the check does not rest on values still in memory.
  LOAD_SONGLISTS(-1);
  EXPECT_EQ(SonglistNames[4], "F5");
  EXPECT_TRUE(SonglistLoop[4]);
}

TEST_F(BrowserImportTest, TheF10SlotAndAMissingDatabaseAreRefusedBeforeAnythingIsSaved) {
  sheets(2);
  show(BMT_Folder, tree);
  QTest::mouseClick(form->ButtonSelect, Qt::LeftButton);
  form->ComboSongList->setCurrentIndex(9);
  EXPECT_EQ(form->ComboSongList->currentIndex(), 0);
  // Set directly, because the combo box has already refused slot 9 and gone back to 0. This
  // reaches the second check, behind the YES button, and explains why the same message is expected
  // twice.
  CurrentSonglist = 9;
  QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
  EXPECT_FALSE(form->PanelEditNameList->isVisible());
  EXPECT_EQ(flushMessages(), (QStringList{"Folderlist 10 (CUSTOM) is reserved", "Folderlist 10 (CUSTOM) is reserved"}));
  messages.clear();
  CurrentSonglist = 2;
  close_database();
  QTest::mouseClick(form->ButtonSave, Qt::LeftButton);
  EXPECT_EQ(flushMessages(), QStringList{"No song database is open: nothing can be imported."});
  EXPECT_FALSE(form->PanelEditNameList->isVisible());
}

TEST_F(BrowserImportTest, ARowWrittenWhileTheListsAreReadAgainIsShownAsWritten) {
  sheets(30);
  show(BMT_Folder, tree);
  bool written = false;
  form->ImportYieldHook = [&](int) {
    // Lets the yields pass until the store has left its import, so the row is changed after the
    // last commit.
    if (written || SongStore->Importing()) return;
    written = true;  // after the last commit: another window writes a row while the lists are read again
    // Queued, not run inside the hook: the update happens when the event loop next runs, as a
    // write from another window would.
    QTimer::singleShot(0, [] {
      DMMain->DB.exec("UPDATE SONGS SET TITLE = 'Written meanwhile' WHERE ID = (SELECT MAX(ID) FROM SONGS)");
    });
  };
  importInto(5);
  // If no yield came after the commit, the checks below would prove nothing, so the test stops
  // here.
  ASSERT_TRUE(written);
  EXPECT_EQ(stored(5), 30);
  // List 6 is slot 5. List 0 has to show the new title as well.
  for (int list : {0, 6}) {
    QStringList shown;
    for (const TZonvaleSong& s : SongStore->Songs(list)) shown << s.Title;
    EXPECT_TRUE(shown.contains("Written meanwhile")) << list;
  }
}

// During the import the root button, the search and a click on a row leave the path and the 30
// rows as they were.
TEST_F(BrowserImportTest, NavigationSearchAndCloseWaitForTheImport) {
  sheets(30);
  show(BMT_Folder, tree);
  bool tried = false;
  form->ImportYieldHook = [&](int imported) {
    // Acts once, at the tenth file. All 30 files belong to the first, still uncommitted batch, so
    // stopping here stores nothing.
    if (imported != 10 || tried) return;
    tried = true;
    QTest::mouseClick(form->ButtonRoot, Qt::LeftButton);
    form->ButtonSearchClick();
    form->RowClicked(0);
    EXPECT_EQ(BrowserPath, tree);
    EXPECT_EQ(form->browserItem.size(), 30u);
    // The form is still visible right after this call, because the import is further up the call
    // stack and has to end first. It is hidden by the time importInto returns.
    form->close();  // stops the import, then closes
    EXPECT_TRUE(form->isVisible());
  };
  importInto(5);
  EXPECT_TRUE(tried);
  EXPECT_EQ(stored(5), 0);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(flushMessages().contains("Operation Aborted"));
}

}  // namespace

namespace {

// The import has to notice that its database is gone, clear its running state and the suppression
// of warnings, and report no count of imported files.
TEST_F(BrowserImportTest, ADatabaseClosedByTheExitDuringTheImportEndsItQuietly) {
  sheets(30);
  show(BMT_Folder, tree);
  form->ImportYieldHook = [&](int imported) {
    if (imported == 10) close_database();
  };
  importInto(5);
  EXPECT_FALSE(form->Importing());
  EXPECT_FALSE(WarningsSuppressed);
  EXPECT_FALSE(flushMessages().join("|").contains("files imported"));
}

}  // namespace
