// Editing in the database window: typed cells posted on leaving the row, the range checks, read-only
// columns, the two pick lists, the media column, the popup menu and the key table.
#include "database_window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

class EditTest : public DatabaseWindowTest {
protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    addSongs(30);
    db().exec("UPDATE SONGS SET MIME = 'PDF' WHERE ID = 2");
    db().exec("UPDATE SONGS SET MEDIA1 = '/pics/a.jpg' WHERE ID = 10");
  }
  int rowOf(int id) { return view().RowOfId(id); }
};

TEST_F(EditTest, ATypedTitleIsPostedWhenTheCursorLeavesTheRow) {
  TFormDB& f = open();
  selectCell(0, "TITLE");
  const int id = view().IdAt(0);
  ASSERT_TRUE(view().setData(view().index(0, f.GetMemberIndex("TITLE")), "New title", Qt::EditRole));
  EXPECT_TRUE(view().Editing());
  EXPECT_FALSE(f.SpeedFilterOn->isEnabled());  // the toolbar is locked while a row is edited
  EXPECT_NE(text(id, "TITLE"), "New title");
  selectCell(1, "TITLE");
  EXPECT_FALSE(view().Editing());
  EXPECT_TRUE(f.SpeedFilterOn->isEnabled());
  EXPECT_EQ(text(id, "TITLE"), "New title");
}

TEST_F(EditTest, ATranspositionOutOfRangeIsRefusedAndRestored) {
  TFormDB& f = open();
  selectCell(0, "TRANSPOSE");
  const int id = view().IdAt(0);
  view().setData(view().index(0, f.GetMemberIndex("TRANSPOSE")), 13, Qt::EditRole);
  EXPECT_FALSE(view().Post());
  flush();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(shown.last().contains("-12 and 12"));
  EXPECT_EQ(view().Field(0, "TRANSPOSE").toInt(), 0);
  EXPECT_TRUE(view().Editing());
  EXPECT_EQ(text(id, "TRANSPOSE"), "0");
}

TEST_F(EditTest, ReadOnlyColumnsDoNotEdit) {
  open();
  for (const TLinkColumn& c : TSongView::LinkColumns()) {
    const bool editable = view().flags(view().index(0, &c - &TSongView::LinkColumns()[0])) & Qt::ItemIsEditable;
    const bool expected = c.Member == "TITLE" || c.Member == "SINGER" || c.Member == "AUTHOR" ||
                          c.Member == "TRANSPOSE" || c.Member == "TEMPO_NEW" || c.Member == "GENERAL_VOLUME" ||
                          c.Member == "PROG";
    EXPECT_EQ(editable, expected) << c.Member.toStdString();
  }
  EXPECT_EQ(view().data(view().index(0, 7), Qt::DisplayRole).toString(), "Yes");
}

TEST_F(EditTest, TheSonglistAndYesNoPickLists) {
  TFormDB& f = open();
  const int row = rowOf(1);  // list 2
  selectCell(row, "SONGLIST");
  QTest::keyClick(f.GridDB, Qt::Key_Return);
  EXPECT_TRUE(f.ComboInPlaceSonglist->isVisible());
  EXPECT_EQ(f.ComboInPlaceSonglist->currentIndex(), 1);
  f.ComboInPlaceSonglist->hidePopup();
  // The same list changes nothing.
  f.ChangeSonglist();
  EXPECT_FALSE(view().Editing());
  f.ComboInPlaceSonglist->setCurrentIndex(4);
  f.ChangeSonglist();
  EXPECT_TRUE(view().Editing());
  selectCell(row + 1, "TITLE");
  EXPECT_FALSE(f.ComboInPlaceSonglist->isVisible());
  EXPECT_EQ(text(1, "ID_SONGLIST"), "5");

  selectCell(row, "KARAOKE");
  f.GridDBCellDblClick(f.GetMemberIndex("KARAOKE"), row);
  EXPECT_TRUE(f.ComboInPlaceYesNo->isVisible());
  EXPECT_EQ(f.ComboInPlaceYesNo->currentIndex(), 0);  // KARAOKE is Y
  f.ComboInPlaceYesNo->hidePopup();
  f.ComboInPlaceYesNo->setCurrentIndex(1);
  f.ChangeYesNo();
  ASSERT_TRUE(view().Post());
  EXPECT_EQ(text(1, "KARAOKE"), "N");
}

TEST_F(EditTest, TheMediaColumn) {
  TFormDB& f = open();
  const int media = f.GetMemberIndex("MEDIA1");
  // A PDF song: nothing.
  f.GridDBCellDblClick(media, rowOf(2));
  EXPECT_EQ(shell.shown, 0);
  EXPECT_TRUE(asked.isEmpty());
  // An MP3 without media: the browser; its file goes into MEDIA1.
  shell.picked = "/pics/b.png";
  selectCell(rowOf(5), "MEDIA1");
  f.GridDBCellDblClick(media, rowOf(5));
  EXPECT_EQ(shell.shown, 1);
  EXPECT_EQ(shell.lastMode, BMT_ExtraFile);
  ASSERT_TRUE(view().Post());
  EXPECT_EQ(text(5, "MEDIA1"), "/pics/b.png");
  // A browser closed without a file leaves MEDIA1 alone.
  shell.picked.clear();
  selectCell(rowOf(15), "MEDIA1");
  f.GridDBCellDblClick(media, rowOf(15));
  EXPECT_FALSE(view().Editing());
  // An MP3 with media: the question, Yes empties it.
  answers = {yes()};
  selectCell(rowOf(10), "MEDIA1");
  f.GridDBCellDblClick(media, rowOf(10));
  EXPECT_EQ(asked.value(0), "Empty Media?");
  ASSERT_TRUE(view().Post());
  EXPECT_EQ(text(10, "MEDIA1"), "");
}

TEST_F(EditTest, ThePopupMenusStates) {
  TFormDB& f = open();
  selectCell(rowOf(5), "TITLE");
  f.DBPopupMenuPopup();
  EXPECT_FALSE(f.Item1_InsertMedia->isEnabled());
  EXPECT_FALSE(f.Item2_DeleteMedia->isEnabled());
  EXPECT_FALSE(f.Item3_MoveSonglist->isEnabled());
  EXPECT_EQ(f.Item3_MoveSonglist->text(), "Move Songlist");
  selectCell(rowOf(5), "MEDIA1");
  f.DBPopupMenuPopup();
  EXPECT_TRUE(f.Item1_InsertMedia->isEnabled());
  EXPECT_TRUE(f.Item2_DeleteMedia->isEnabled());
  selectCell(rowOf(2), "MEDIA1");  // a PDF
  f.DBPopupMenuPopup();
  EXPECT_FALSE(f.Item1_InsertMedia->isEnabled());
  selectCell(rowOf(5), "SONGLIST");
  f.DBPopupMenuPopup();
  EXPECT_TRUE(f.Item3_MoveSonglist->isEnabled());
  selectCell(rowOf(5), "TITLE");
  f.SpeedSelectAllClick();
  f.DBPopupMenuPopup();
  EXPECT_EQ(f.Item3_MoveSonglist->text(), "Copy/Move Songlist");
  EXPECT_TRUE(f.Item3_MoveSonglist->isEnabled());
}

TEST_F(EditTest, TheKeyTable) {
  TFormDB& f = open();
  QWidget* grid = f.GridDB;
  // Left in the first column and Right in the last do not move.
  selectCell(3, "ID");
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(f.GridDB->currentIndex().column(), 0);
  const int last = f.GetMemberIndex("PROG");
  f.GridDB->setCurrentIndex(view().index(3, last));
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(f.GridDB->currentIndex().column(), last);
  EXPECT_EQ(f.GridDB->currentIndex().row(), 3);

  // Delete on MEDIA1 asks; elsewhere nothing; Ctrl+Delete opens the delete window.
  selectCell(rowOf(10), "MEDIA1");
  answers = {no()};
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(asked.size(), 1);
  selectCell(rowOf(10), "TITLE");
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(asked.size(), 1);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  QWidget* del = f.findChild<QWidget*>("FormDeleteSongs");
  ASSERT_TRUE(del);
  EXPECT_TRUE(del->isVisible());
  del->close();

  // E opens the cell editor.
  selectCell(0, "TITLE");
  QTest::keyClick(grid, Qt::Key_E);
  QLineEdit* editor = f.GridDB->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->text(), view().Field(0, "TITLE").toString());
  QTest::keyClick(editor, Qt::Key_Escape);

  // F3 twice: the filter panel with the cursor in the title, then the grid.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keyClick(grid, Qt::Key_F3);
  EXPECT_TRUE(f.PanelFilter->isVisible());
  EXPECT_TRUE(f.EditTitle->hasFocus());
  QTest::keyClick(f.EditTitle, Qt::Key_F3);
  EXPECT_FALSE(f.PanelFilter->isVisible());
  EXPECT_TRUE(f.GridDB->hasFocus());

  // Enter in selection mode does nothing.
  f.SpeedSelectAllClick();
  selectCell(rowOf(1), "SONGLIST");
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_FALSE(f.ComboInPlaceSonglist->isVisible());
  f.SpeedSelectAllClick();

  // Ctrl+Alt+P closes the window.
  QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  runPending();
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(DatabaseWindowOpen);
}

TEST_F(EditTest, ClosingWithARefusedPostLogsItAndGoesOn) {
  TFormDB& f = open();
  view().setData(view().index(0, f.GetMemberIndex("TRANSPOSE")), 13, Qt::EditRole);
  LOG_ON = false;
  f.close();
  runPending();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(text(view().IdAt(0), "TRANSPOSE"), "0");
  EXPECT_FALSE(f.PanelOperation->isVisible());
}

}  // namespace
}  // namespace zv::test
