// The file browser window on its own: the mode table, the listing and its navigation, the action on a row,
// the background search, selection, the popup menu, the keys and F10 adding.
#include "browser_fixture.h"

#include "library/files/file_search.h"
#include "playback/gui/colour_contrast.h"
#include "window_fit_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace zv;

namespace {

// Drives the browser form with synthesized mouse and key events, or by calling its handlers
// directly, then checks three places: the form's own widgets and rows, program-wide variables such
// as BrowserPath, PickedFilePath and NextSong, and the counters and lists kept by host and shell.
// A test creates its files under tree before it shows the form, because the rows are read at show
// time and a repeated play-mode show even keeps the old ones. Row numbers are looked up by title
// after the show, since sorting decides them. The mode and selection flags outlive a single show,
// so tests set or clear them between cases.
class BrowserWindowTest : public test::BrowserTest {
protected:
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  QPoint cellCentre(int row) const {
    // visualRect answers in the viewport's coordinates, which is why the mouse events below go to
    // the viewport and not to the grid itself. The row has to be in view for a click at this point
    // to land on it.
    return form->StringGrid1->visualRect(form->StringGrid1->model()->index(row, 0)).center();
  }
  void clickRow(int row) { QTest::mouseClick(form->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(row)); }
  // As a mouse does it: the press of the first click, then the double click.
  void doubleClickRow(int row) {
    QTest::mousePress(form->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(row));
    QTest::mouseDClick(form->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(row));
  }
  // Sends the press and release straight to the grid whatever has the focus. Tests that type into
  // the search box therefore address EditSearch themselves.
  void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(form->StringGrid1, Qt::Key(k), m); }
};

// ---- the modes --------------------------------------------------------------------------------------

TEST_F(BrowserWindowTest, EveryModeShowsItsTextsAndBarsAndItsSelectButtonDoesItsJob) {
  touch("pic.jpg");
  touch("song.mp3");
  touch("sheet.pdf");
  QDir().mkpath(StoreFolder);
  test::writeFileBytes(StoreFolder + "/a.zvs", "z");
  struct Case {
    BrowserModeType mode;
    const char* select;
    const char* music;
    bool searchBar, selection;
  };
  // The rows fall into three groups. Folder and play import everything and offer both the search
  // bar and selection; the modes that pick one file say "Select" and keep only the bar; the modes
  // that pick a folder say "Select this folder" and have neither.
  const Case cases[] = {
      {BMT_Folder, "Import all in Database", "Music folder", true, true},
      {BMT_Play, "Import all in Database", "Music folder", true, true},
      {BMT_PicFolder, "Select this folder", "Gallery folder", false, false},
      {BMT_PicCustom, "Select", "Gallery folder", true, false},
      {BMT_ZvsSaveFolder, "Select this folder", "Documents Folder", false, false},
      {BMT_ZvsLoadFolder, "Select this folder", "Documents Folder", false, false},
      {BMT_ExtraFile, "Select", "Gallery folder", true, false},
      {BMT_GenericSelectFolder, "Select this folder", "Gallery folder", false, false},
      {BMT_ZmtCreation, "Select", "Gallery folder", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    BrowserSelectionMode = true;  // every mode without selection turns it off
    show(c.mode, tree);
    EXPECT_TRUE(FileBrowserOpen);
    if (!c.selection) EXPECT_FALSE(BrowserSelectionMode);
    // Selection mode changes the caption and shows the F10 button, so it is switched off first.
    // The caption is then blanked and FormShow run a second time, which proves that FormShow
    // writes the text and that it is not left over from the previous mode.
    BrowserSelectionMode = false;
    form->ButtonSelect->setText(QString());
    form->FormShow();
    EXPECT_EQ(form->ButtonSelect->text(), c.select);
    EXPECT_EQ(form->ButtonMusicFolder->text(), c.music);
    EXPECT_EQ(form->PanelTopSub->isVisible(), c.searchBar);
    EXPECT_EQ(form->ButtonSelection->isVisible(), c.selection);
    EXPECT_FALSE(form->ButtonAddF10->isVisible());
    form->close();
    EXPECT_FALSE(FileBrowserOpen);
  }
}

TEST_F(BrowserWindowTest, TheSelectButtonOfEachModeHandsBackWhatItsOpenerWaitsFor) {
  const QString pic = touch("pic.jpg");
  const QString sheet = touch("sheet.pdf");
  // Folder and play: the songlist chooser, when the listing has files.
  show(BMT_Folder, tree);
  click(form->ButtonSelect);
  EXPECT_TRUE(form->PanelSaveto->isVisible());
  form->close();
  show(BMT_Folder, folder("empty"));
  click(form->ButtonSelect);
  EXPECT_FALSE(form->PanelSaveto->isVisible());
  form->close();
  // A picture folder and one picture.
  show(BMT_PicFolder, tree);
  click(form->ButtonSelect);
  EXPECT_EQ(IMAGE_PERC, tree);
  // Both picture modes answer through IMAGE_PERC, and BACK_STYLE tells the answers apart: 7 goes
  // with the path of a folder, 6 with the path of one picture.
  EXPECT_EQ(BACK_STYLE, 7u);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(host.optionsReloaded, 1);
  show(BMT_PicCustom, tree);
  form->SetCurrentRow(rowOf("pic.jpg"));
  click(form->ButtonSelect);
  EXPECT_EQ(IMAGE_PERC, pic);
  EXPECT_EQ(BACK_STYLE, 6u);
  EXPECT_FALSE(form->isVisible());
  // Any folder.
  show(BMT_GenericSelectFolder, tree);
  click(form->ButtonSelect);
  EXPECT_EQ(SelectedFolderPath, tree);
  EXPECT_FALSE(form->isVisible());
  // The settings store: a folder that is no "ZONVALE.ZVS" is refused, the browser stays.
  show(BMT_ZvsLoadFolder, tree);
  click(form->ButtonSelect);
  EXPECT_TRUE(flushMessages().contains("Select a valid /ZONVALE.ZVS"));
  EXPECT_TRUE(form->isVisible());
  // A refused choice leaves the form open, so it has to be closed here; the accepted choices above
  // closed it themselves.
  form->close();
  // An extra file picked from the main window is previewed and stays the song's extra file.
  show(BMT_ExtraFile, tree);
  form->SetCurrentRow(rowOf("sheet.pdf"));
  click(form->ButtonSelect);
  EXPECT_EQ(PickedFilePath, sheet);
  EXPECT_EQ(ExtraFilePath, sheet);
  EXPECT_EQ(shell.sheets, QStringList{sheet});
  EXPECT_FALSE(form->isVisible());
  EXPECT_GE(host.mainShown, 1);
  // Picked for the events editor: handed to it, no preview, no extra file left.
  EventsEditorShown = true;
  show(BMT_ExtraFile, tree);
  form->SetCurrentRow(rowOf("pic.jpg"));
  click(form->ButtonSelect);
  EXPECT_EQ(PickedFilePath, pic);
  EXPECT_TRUE(ExtraFilePath.isEmpty());
  EXPECT_EQ(host.eventsReturned, 1);
  EXPECT_TRUE(shell.pictures.isEmpty());
  // Cleared so that the next case is decided by DatabaseWindowOpen alone.
  EventsEditorShown = false;
  // For the database window and the package creator: no extra file left either.
  DatabaseWindowOpen = true;
  show(BMT_ExtraFile, tree);
  form->SetCurrentRow(rowOf("pic.jpg"));
  click(form->ButtonSelect);
  EXPECT_EQ(PickedFilePath, pic);
  EXPECT_TRUE(ExtraFilePath.isEmpty());
  DatabaseWindowOpen = false;
  // Created after the earlier shows, but before the one that must list it. Both window flags are
  // off by now, so the empty extra file at the end comes with the mode itself.
  const QString track = touch("track.mp3");
  show(BMT_ZmtCreation, tree);
  form->SetCurrentRow(rowOf("track.mp3"));
  click(form->ButtonSelect);
  EXPECT_EQ(PickedFilePath, track);
  EXPECT_TRUE(ExtraFilePath.isEmpty());
  // Closing a pick without picking leaves nothing picked, whatever the extra file was.
  ExtraFilePath = pic;
  show(BMT_ExtraFile, tree);
  click(form->ButtonClose);
  EXPECT_TRUE(PickedFilePath.isEmpty());
}

TEST_F(BrowserWindowTest, AModalShowReportsItsCloseOnceWithTheAnswerInPlace) {
  int closed = 0;
  QWidget owner;
  owner.show();
  BrowserMode = BMT_GenericSelectFolder;
  form->SetPath(tree);
  // The callback is the opener's only notice, so SelectedFolderPath must be filled before it runs;
  // the check sits inside the callback to pin that order. BrowserMode and the path are set by hand
  // above because this test goes round the show helper.
  form->ShowModal(&owner, [&] {
    ++closed;
    EXPECT_EQ(SelectedFolderPath, tree);
  });
  EXPECT_EQ(form->windowModality(), Qt::WindowModal);
  click(form->ButtonSelect);
  EXPECT_EQ(closed, 1);
  // The select click has already closed the form. Closing it again must not call back a second
  // time, or an opener would handle one answer twice.
  form->close();
  EXPECT_EQ(closed, 1);
}

// ---- the listing --------------------------------------------------------------------------------------

TEST_F(BrowserWindowTest, FoldersComeFirstAndEachKindIsSortedWithoutCase) {
  folder("b");
  folder("A");
  folder("c");
  for (const char* f : {"Zed.mp3", "alpha.KAR", "Beta.mid", "note.doc", "pic.PNG", "s.zvs", "t.txt"}) touch(f);
  show(BMT_Play, tree);
  // Seven files exist, but play mode leaves out note.doc and s.zvs, hence the count of 5, in which
  // the three folders have no part. Sorting by character code would put "Beta.mid" and "Zed.mp3"
  // ahead of "alpha.KAR", so the mixed case matters here.
  EXPECT_EQ(titles(), (QStringList{"A", "b", "c", "alpha.KAR", "Beta.mid", "pic.PNG", "t.txt", "Zed.mp3"}));
  EXPECT_EQ(BrowserFileCount, 5);
  EXPECT_EQ(form->LabelInfo->text(), "Found : 5 media files");
  EXPECT_EQ(form->CurrentRow(), 0);
  form->close();
  const struct {
    BrowserModeType mode;
    QStringList files;
  } masks[] = {{BMT_PicFolder, {"pic.PNG"}},
               {BMT_ZvsSaveFolder, {"s.zvs"}},
               {BMT_ExtraFile, {"pic.PNG", "t.txt"}},
               {BMT_ZmtCreation, {"Zed.mp3"}}};
  for (const auto& m : masks) {
    show(m.mode, tree);
    // The first three titles are the folders A, b and c, which these modes list as well; mid(3)
    // leaves just the files that passed the mode's filter.
    EXPECT_EQ(titles().mid(3), m.files) << int(m.mode);
    form->close();
  }
}

TEST_F(BrowserWindowTest, AMissingFolderListsTheRootAndAnEmptyOneSaysSo) {
  const QString missing = tree + "/gone";
  show(BMT_Folder, missing);
  EXPECT_TRUE(flushMessages().contains("Directory \"" + missing + "\" doesn 't exist"));
  EXPECT_EQ(BrowserPath, "/");
  EXPECT_EQ(form->LabelPath->text(), "/");
  form->close();
  show(BMT_Folder, folder("empty"));
  // An empty folder yields no rows at all, not even one for its parent, so code that reads the
  // current row's item has to cope with an empty browserItem.
  EXPECT_TRUE(form->browserItem.empty());
  EXPECT_EQ(BrowserFileCount, 0);
  EXPECT_EQ(form->LabelInfo->text(), "No compatible files Found!");
}

TEST_F(BrowserWindowTest, NamesGiveTheIconsWhateverTheirCase) {
  const std::pair<const char*, TimageBrowser> names[] = {
      {"clip.avi", ibVideo}, {"CLIP.AVI", ibVideo}, {"Clip.Mp4", ibVideo}, {"song.cdg", ibCdgLrc},
      {"photo.jpeg", ibImg}, {"sheet.PDF", ibPdf}, {"words.txt", ibTxt},  {"link.ytb", ibYtb},
      {"song.mid", ibFile}};
  // Only the name is looked at: the call needs neither a form nor a file on disk.
  for (const auto& [name, icon] : names) EXPECT_EQ(TFormBrowserIos::ClassifyByName(name), icon) << name;
  touch("Movie.AVI");
  touch("plain.kar");
  show(BMT_Play, tree);
  // Grid rows and browserItem share one index, so the row found by title also finds the item
  // behind it.
  EXPECT_EQ(form->browserItem[std::size_t(rowOf("Movie.AVI"))].imagetype, ibVideo);
  EXPECT_EQ(form->browserItem[std::size_t(rowOf("plain.kar"))].imagetype, ibFilePlayable);
  for (const char* icon : {"folder", "file", "fileplayable", "imgfile", "pdffile", "txtfile", "ytbfile", "videofile",
                           "zipfile", "cdglrcfile"})
    EXPECT_FALSE(form->GetImage(icon).isNull()) << icon;
  form->StringGrid1->grab();  // the rows paint
}

TEST_F(BrowserWindowTest, TheParentOfAFolderWithATrailingSeparatorMakesTheFolderLeftCurrent) {
  folder("one");
  folder("two/inner");
  // With the separator at the end, cutting the path at its last slash would give the same folder
  // again, without ever reaching tree. Leaving "two" instead of "one" matters too: its row is 1,
  // which cannot be mistaken for the default row 0.
  show(BMT_Folder, tree + "/two/");
  form->ButtonParentClick();
  EXPECT_EQ(BrowserPath, tree);
  EXPECT_EQ(form->CurrentRow(), rowOf("two"));
  key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(BrowserPath, QFileInfo(tree).absolutePath());
  BrowserPath = "/";
  form->ButtonParentClick();
  EXPECT_EQ(BrowserPath, "/");
}

TEST_F(BrowserWindowTest, TwoPlayShowsKeepTheRowsAndRefreshListsAgain) {
  touch("first.mp3");
  show(BMT_Play, tree);
  form->close();
  touch("second.mp3");
  // second.mp3 is on disk by now, yet a play show that follows a play show reuses the rows and
  // must not list it. Refresh is what brings it in.
  show(BMT_Play, tree);
  EXPECT_EQ(titles(), QStringList{"first.mp3"});
  form->MenuItem3_Refresh->trigger();
  EXPECT_EQ(titles(), (QStringList{"first.mp3", "second.mp3"}));
  form->close();
  touch("third.mp3");
  show(BMT_Folder, tree);  // any other show lists again
  EXPECT_EQ(titles().size(), 3);
}

// ---- the action on a row ---------------------------------------------------------------------------------

TEST_F(BrowserWindowTest, AFileRowPlaysOnDoubleClickEnterOrSelectNotOnOneClick) {
  // The content is no playable music; the test only looks at which filename reaches CurrentSong.
  const QString a = touch("a.mid", "no song");
  const QString b = touch("b.mid", "no song");
  folder("sub");
  show(BMT_Play, tree);
  clickRow(rowOf("a.mid"));
  EXPECT_TRUE(CurrentSong.filename.isEmpty());
  EXPECT_EQ(form->CurrentRow(), rowOf("a.mid"));
  doubleClickRow(rowOf("a.mid"));
  EXPECT_EQ(CurrentSong.filename, a);
  EXPECT_TRUE(form->isVisible());  // the browser stays open
  EXPECT_EQ(host.optionsClosed, 1);
  form->SetCurrentRow(rowOf("b.mid"));
  key(Qt::Key_Return);
  EXPECT_EQ(CurrentSong.filename, b);
  ClearCurrentSong();
  form->SetCurrentRow(rowOf("a.mid"));
  form->MenuItem5_Select->trigger();
  EXPECT_EQ(CurrentSong.filename, a);
  // In the folder mode a file row does nothing; a folder row opens the folder.
  form->close();
  // CurrentSong still holds a.mid from the menu action, so without this the check that folder mode
  // plays nothing would fail.
  ClearCurrentSong();
  show(BMT_Folder, tree);
  doubleClickRow(rowOf("a.mid"));
  EXPECT_TRUE(CurrentSong.filename.isEmpty());
  doubleClickRow(rowOf("sub"));
  EXPECT_EQ(BrowserPath, tree + "/sub");
}

TEST_F(BrowserWindowTest, ACdgRowPlaysItsCompanionByTheEndingThatExists) {
  touch("low.mp3");
  touch("UP.MP3");
  show(BMT_Play, tree);
  // The three .cdg rows are put in by hand and have no files behind them; only low.mp3 and UP.MP3
  // exist. The cases then expect them as rows 0, 1 and 2. For none.cdg neither ending is found,
  // and the name ending in ".Mp3" is passed on even though there is no such file.
  form->AddEntriesToGrid({tree + "/low.cdg", tree + "/UP.cdg", tree + "/none.cdg"}, false, true);
  form->ResetGridRows();
  const std::pair<int, QString> cases[] = {
      {0, tree + "/low.mp3"}, {1, tree + "/UP.MP3"}, {2, tree + "/none.Mp3"}};
  for (const auto& [row, played] : cases) {
    form->RowClicked(row);
    EXPECT_EQ(CurrentSong.filename, played);
  }
}

TEST_F(BrowserWindowTest, AFolderGoneBeforeItsRowIsClickedIsReported) {
  const QString gone = folder("gone");
  show(BMT_Folder, tree);
  // Removed after the listing, so the row is still there to be clicked. The click reports the loss
  // but moves BrowserPath to the vanished folder all the same.
  QDir(gone).removeRecursively();
  form->RowClicked(rowOf("gone"));
  EXPECT_TRUE(flushMessages().contains("Folder doesn't exist"));
  EXPECT_EQ(BrowserPath, gone);
}

// ---- the background search (run under ThreadSanitizer too) ---------------------------------------------

TEST_F(BrowserWindowTest, ASearchListsItsResultsByFileNameWithTheFirstFileCurrent) {
  folder("x");
  touch("x/zeta song.mp3");
  touch("alpha song.kar");
  folder("y/deeper");
  touch("y/deeper/Beta song.mid");
  touch("y/other.mp3");
  show(BMT_Play, tree);
  form->EditSearch->setText("song");
  QTest::keyClick(form->EditSearch, Qt::Key_Return);
  // Both flags are waited for, because the rows may be compared only when the search is idle and
  // no listing is under way.
  ASSERT_TRUE(processUntil([] { return SearchIdle && !BrowserListing; }));
  // The folders directly in tree stay on top, while y/deeper gets no row although a hit was found
  // in it. Files are ordered by bare name: by path, "x/zeta song.mp3" would come before
  // "y/deeper/Beta song.mid". The two folders take rows 0 and 1, which makes 2 the first file.
  EXPECT_EQ(titles(), (QStringList{"x", "y", "alpha song.kar", "Beta song.mid", "zeta song.mp3"}));
  EXPECT_EQ(form->CurrentRow(), 2);
  EXPECT_TRUE(form->ButtonSearch->isEnabled());
  EXPECT_FALSE(form->ButtonSearchAbort->isEnabled());
}

TEST_F(BrowserWindowTest, AnAbandonedSearchNeverAddsItsResults) {
  // Forty folders with one hit each give the search some work, so that the steps below have a
  // chance to come while it is still running.
  for (int i = 0; i < 40; ++i) {
    folder(QString("d%1").arg(i));
    touch(QString("d%1/hit %1.mp3").arg(i));
  }
  touch("plain.mp3");
  show(BMT_Play, tree);
  // A navigation while the search runs.
  form->EditSearch->setText("hit");
  form->ButtonSearchClick();
  // Going to the root and back ends in the very folder where the search began. Late results
  // therefore cannot be turned away by comparing paths; the search itself has to count as
  // abandoned.
  form->ButtonRootClick();
  form->SetPath(tree);
  form->MenuItem3_Refresh->trigger();
  // qWait keeps the event loop running, so results that were still on their way would arrive now
  // and show up in the titles.
  QTest::qWait(300);
  EXPECT_FALSE(titles().join(",").contains("hit "));
  // A new search replaces the one running.
  form->ButtonSearchClick();
  form->EditSearch->setText("plain");
  form->ButtonSearchClick();
  ASSERT_TRUE(processUntil([] { return SearchIdle && !BrowserListing; }));
  // Skips the forty folder rows. What is left must be the answer to the second search alone, with
  // no hit of the first mixed in.
  EXPECT_EQ(titles().mid(40), QStringList{"plain.mp3"});
  // A search that finishes while the window is hidden.
  form->EditSearch->setText("hit");
  form->ButtonSearchClick();
  form->close();
  QTest::qWait(300);
  show(BMT_Play, tree);
  QTest::qWait(300);
  EXPECT_FALSE(titles().join(",").contains("hit "));
  // The one file is plain.mp3; a larger number would mean that the hidden window had still taken
  // in hits.
  EXPECT_EQ(BrowserFileCount, 1);
}

// ---- selection, the popup menu and the keys ---------------------------------------------------------------

TEST_F(BrowserWindowTest, TheSelectionModeComesAndGoesByEachOfItsSwitches) {
  folder("sub");
  touch("a.mp3");
  touch("b.mp3");
  show(BMT_Folder, tree);
  click(form->ButtonSelection);
  EXPECT_TRUE(BrowserSelectionMode);
  EXPECT_EQ(form->ButtonSelect->text(), "Import in Database");
  EXPECT_TRUE(form->ButtonAddF10->isVisible());
  form->ButtonSelection->grab();  // paints itself
  // A folder row in selection mode neither opens nor marks.
  clickRow(rowOf("sub"));
  EXPECT_EQ(BrowserPath, tree);
  EXPECT_EQ(form->BrowserCountSelected(), 0);
  clickRow(rowOf("a.mp3"));
  EXPECT_EQ(form->BrowserCountSelected(), 1);
  clickRow(rowOf("a.mp3"));
  EXPECT_EQ(form->BrowserCountSelected(), 0);
  click(form->ButtonSelection);
  EXPECT_FALSE(BrowserSelectionMode);
  EXPECT_EQ(form->ButtonSelect->text(), "Import all in Database");
  // The long tap marks the current row.
  form->SetCurrentRow(rowOf("b.mp3"));
  // Called directly in place of a real long tap. It works on the current row, so that row has to
  // be set first.
  form->StringGrid1Gesture();
  EXPECT_TRUE(BrowserSelectionMode);
  EXPECT_TRUE(form->browserItem[std::size_t(rowOf("b.mp3"))].isSelected);
  // Select ALL and NONE, by menu and keys.
  key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(BrowserSelectionMode);
  EXPECT_EQ(form->BrowserCountSelected(), 0);
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(BrowserSelectionMode);
  // Two and not three: the folder "sub" is a row as well, but Select ALL marks files only.
  EXPECT_EQ(form->BrowserCountSelected(), 2);
  form->MenuItem2_SelNone->trigger();
  EXPECT_FALSE(BrowserSelectionMode);
  // Select ALL without files.
  form->close();
  show(BMT_Folder, tree + "/sub");
  form->MenuItem1_SelAll->trigger();
  EXPECT_FALSE(BrowserSelectionMode);
  EXPECT_TRUE(flushMessages().contains("No compatible files in this folder"));
  // SelFilename, as the package creator opens the browser.
  form->close();
  show(BMT_Play, tree);
  form->SelFilename(tree + "/b.mp3");
  EXPECT_TRUE(BrowserSelectionMode);
  EXPECT_EQ(form->CurrentRow(), rowOf("b.mp3"));
  EXPECT_EQ(form->BrowserCountSelected(), 1);
}

TEST_F(BrowserWindowTest, ThePopupMenuOffersWhatTheModeAndRowAllow) {
  folder("sub");
  touch("a.jpg");
  show(BMT_Play, tree);
  form->SetCurrentRow(rowOf("sub"));
  form->PopupMenu1Popup();
  EXPECT_FALSE(form->MenuItem4_Book->isEnabled());
  EXPECT_FALSE(form->MenuItem5_Select->isEnabled());
  EXPECT_TRUE(form->MenuItem1_SelAll->isEnabled());
  // The menu's enabled states are worked out in PopupMenu1Popup for the row current at that
  // moment, so it has to run again after each change of row.
  form->SetCurrentRow(rowOf("a.jpg"));
  form->PopupMenu1Popup();
  EXPECT_TRUE(form->MenuItem4_Book->isEnabled());
  form->close();
  show(BMT_PicCustom, tree);
  form->SetCurrentRow(rowOf("a.jpg"));
  form->PopupMenu1Popup();
  EXPECT_FALSE(form->MenuItem4_Book->isEnabled());
  EXPECT_FALSE(form->MenuItem1_SelAll->isEnabled());
  // Space books it all the same and closes the browser.
  key(Qt::Key_Space);
  EXPECT_EQ(NextSong.filename, tree + "/a.jpg");
  // In play mode the same key leaves the browser open, as the key table test shows.
  EXPECT_FALSE(form->isVisible());
}

TEST_F(BrowserWindowTest, TheKeyTable) {
  folder("sub");
  for (const char* f : {"apple.mp3", "banana.mp3", "berry.mp3", "cherry.mp3"}) touch(f);
  show(BMT_Play, tree);
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* what;
  };
  // The order counts, since each key starts from the state the last one left. The rows are sub 0,
  // apple 1, banana 2, berry 3 and cherry 4. From row 0 the three presses of B go to 2, 3 and back
  // to 2; Q finds nothing and stays there, so Space books banana.mp3.
  const Case cases[] = {
      {Qt::Key_B, {}, "next row beginning with b"},
      {Qt::Key_B, {}, "the one after"},
      {Qt::Key_B, {}, "wraps to the first"},
      {Qt::Key_Q, {}, "no title begins with q"},
      {Qt::Key_Space, {}, "books the current file"},
      {Qt::Key_Escape, {}, "stops and resets the screen lightly"},
      {Qt::Key_End, {}, "clears the next song"},
      {Qt::Key_Return, Qt::ControlModifier, "normal start"},
      {Qt::Key_H, Qt::ControlModifier, "next mode moves on"},
      {Qt::Key_Q, Qt::ControlModifier, "fade-out mode, then fade to the next"},
      {Qt::Key_Y, Qt::ControlModifier, "mix mode unless one is set"},
      {Qt::Key_Z, Qt::ControlModifier, "consumed, nothing"},
      {Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = form->CurrentRow();
    // The recorders keep growing over the whole loop, so each case compares with what they held
    // just before its key.
    const auto resets = shell.resets.size();
    const auto cycles = host.cycles;
    const int starts = shell.normalStarts, cleared = host.nextCleared;
    // Puts the mode on a value that is no mix mode, so that Ctrl+Y has a reason to set one.
    if (c.key == Qt::Key_Y) PLAYNEXT_MODE = pnStart;
    key(c.key, c.mods);
    // The text chooses the check, so it must match the table letter for letter. A text with no
    // branch of its own ends in the last else, which demands that the row, the mode cycles and the
    // normal starts are all unchanged.
    const QString w = c.what;
    if (w == "next row beginning with b") EXPECT_EQ(form->CurrentRow(), rowOf("banana.mp3"));
    else if (w == "the one after") EXPECT_EQ(form->CurrentRow(), rowOf("berry.mp3"));
    else if (w == "wraps to the first") EXPECT_EQ(form->CurrentRow(), rowOf("banana.mp3"));
    else if (w == "books the current file") EXPECT_EQ(NextSong.filename, tree + "/banana.mp3");
    else if (w == "stops and resets the screen lightly") {
      ASSERT_EQ(shell.resets.size(), resets + 1);
      EXPECT_TRUE(shell.resets.back());
      EXPECT_TRUE(form->isVisible());
    } else if (w == "clears the next song") EXPECT_EQ(host.nextCleared, cleared + 1);
    else if (w == "normal start") EXPECT_EQ(shell.normalStarts, starts + 1);
    else if (w == "next mode moves on") EXPECT_EQ(host.cycles.back(), -1);
    else if (w == "fade-out mode, then fade to the next") EXPECT_EQ(host.cycles.back(), 1);
    else if (w == "mix mode unless one is set") EXPECT_EQ(host.cycles.back(), 2);
    else {
      EXPECT_EQ(form->CurrentRow(), before);
      EXPECT_EQ(host.cycles, cycles);
      EXPECT_EQ(shell.normalStarts, starts);
    }
  }
  // Ctrl+Y with a mix mode already set only fades.
  PLAYNEXT_MODE = pnMix2;
  const auto cycles = host.cycles.size();
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(host.cycles.size(), cycles);
  // Backspace takes the search box.
  form->activateWindow();
  QApplication::setActiveWindow(form.get());
  form->StringGrid1->setFocus();
  key(Qt::Key_Backspace);
  EXPECT_TRUE(form->EditSearch->hasFocus());
  QTest::keyClick(form->EditSearch, Qt::Key_Escape);
  EXPECT_TRUE(form->StringGrid1->hasFocus());
  EXPECT_TRUE(form->isVisible());
}

TEST_F(BrowserWindowTest, MarkedFilesGoToTheF10ListByTheirFullPaths) {
  QDir().mkpath(tree + "/Documents");
  const QString one = touch("Documents/one.mp3");
  const QString two = touch("Documents/two.mp3");
  show(BMT_Folder, tree + "/Documents");
  click(form->ButtonSelection);
  form->ButtonAddF10Click();
  EXPECT_TRUE(questions.isEmpty());  // nothing marked: nothing asked
  clickRow(rowOf("one.mp3"));
  click(form->ButtonAddF10);
  EXPECT_EQ(questions.value(0), "Add to F10 the file/s? (1)");
  ASSERT_EQ(F10List.size(), 1u);
  EXPECT_EQ(F10List[0].filename, one);
  EXPECT_TRUE(flushMessages().isEmpty());
  // Adding clears the marks but stays in selection mode. The next click on one.mp3 therefore marks
  // it again; had the mark survived, that click would have removed it.
  EXPECT_EQ(form->BrowserCountSelected(), 0);
  EXPECT_TRUE(BrowserSelectionMode);
  clickRow(rowOf("one.mp3"));
  clickRow(rowOf("two.mp3"));
  click(form->ButtonAddF10);
  // One entry from before plus two new ones. one.mp3 is now in the list twice, so a file already
  // there is not turned away.
  ASSERT_EQ(F10List.size(), 3u);
  EXPECT_EQ(F10List[2].filename, two);
  EXPECT_EQ(flushMessages(), QStringList{"2 files added to F10"});
  EXPECT_TRUE(QFileInfo::exists(F10ListFilePath));
}

}  // namespace

// ---- what the window shows --------------------------------------------------------------------------

TEST_F(BrowserWindowTest, ALongPathAndAScanOfItNeverWidenTheWindow) {
  QString deep = tree;
  for (int i = 0; i < 6; ++i) deep += QStringLiteral("/a folder with a long name of its own %1").arg(i);
  QDir().mkpath(deep);
  touch(deep.mid(tree.size() + 1) + "/song.mp3");
  show(BMT_Play, deep);
  // Lets pending layout work finish, so that the width read next is the settled one.
  QCoreApplication::processEvents();
  const int width = form->width();
  EXPECT_LE(width, 608 + 1);
  EXPECT_EQ(form->LabelPath->text(), deep) << "the whole path is kept";
  EXPECT_EQ(test::WindowFitProblems(form.get()).join("\n").toStdString(), "");
  // The scan names each folder it reads.
  form->SetPath(tree);
  form->EditSearch->setText("song");
  form->ButtonSearchClick();
  ASSERT_TRUE(processUntil([] { return SearchIdle && !BrowserListing; }));
  // The scan is over by now and its own messages may have passed too quickly to measure, so the
  // longest such text is set by hand.
  form->LabelInfo->setText(QStringLiteral("Scanning: ") + deep);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->width(), width);
  EXPECT_TRUE(form->ButtonClose->isVisible());
  EXPECT_EQ(test::WindowFitProblems(form.get()).join("\n").toStdString(), "");
}

TEST_F(BrowserWindowTest, EveryRowsTextReadsOnTheLightGrid) {
  // Folders black; files by mode dark grey, dark red, grey and slate; marked rows red; the current row tinted.
  for (QRgb kind : {0xFF000000u, 0xFF696969u, 0xFF8B0000u, 0xFF808080u, 0xFF2F4F4Fu}) {
    for (bool marked : {false, true}) {
      for (bool current : {false, true}) {
        const TBrowserRowColours c = BrowserRowColours(QColor::fromRgba(kind), marked, current);
        // 4.5 is the usual minimum contrast for normal-sized text. Grey 808080 reaches only about
        // 3.9 even on white, so it has to be changed to pass, which is why the check below for the
        // kind's own colour leaves it out.
        EXPECT_GE(ContrastRatio(c.text, c.back), 4.5) << std::hex << kind << " " << marked << current;
        if (!marked && !current && kind != 0xFF808080u) {
          EXPECT_EQ(c.text.rgba(), kind) << "the kind's own colour";
        }
      }
    }
  }
  // The grid of the window is a light ground under and below its rows.
  touch("song.mp3");
  touch("other.mid");
  show(BMT_Play, tree);
  QCoreApplication::processEvents();
  const QImage shot = form->StringGrid1->viewport()->grab().toImage();
  const QRect last = form->StringGrid1->visualRect(form->StringGrid1->model()->index(int(form->browserItem.size()) - 1, 0));
  // The pixel read next lies 5 below the last row, so the viewport must reach further down than
  // that or the point would be outside the image.
  ASSERT_LT(last.bottom() + 5, shot.height());
  EXPECT_EQ(shot.pixelColor(last.right() - 3, last.bottom() + 5).rgb(), kBrowserGridBack.rgb());
}
