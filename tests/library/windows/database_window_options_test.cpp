// The grid options window and the songlist editor opened from the database window, and a screenshot of
// the window with a filter, a sorted column and a row in edit.
#include "database_window_fixture.h"

#include "library/songs/songlist_slots.h"
#include "library/windows/grid_options_window.h"
#include "library/windows/songlist_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace zv::test {
namespace {

// Drives the grid options window and the songlist editor through their widgets, then reads the
// stored column layout or the SONGLISTS table to see what was kept. A test calls open() before it
// asks for a dialog. A closed options window is deleted by a posted event, so the tests that check
// this hold it in a QPointer and deliver the event themselves. One case stands apart and calls
// NormaliseSortKeys without a window.
class OptionsTest : public DatabaseWindowTest {
protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    addSongs(40);
  }
  TFormGridOptions* openOptions() {
    form().SpeedCustomizeGridClick();
    return form().findChild<TFormGridOptions*>();
  }
};

TEST_F(OptionsTest, OkSavesTheEditsOfTwoColumnsAndCloseNeither) {
  TFormDB& f = open();
  // Close runs first because it must leave the stored colours alone; after an Ok run they would
  // already hold the new values and the Close check would fail.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "Ok" : "Close");
    QPointer<TFormGridOptions> w = openOptions();
    ASSERT_TRUE(w);
    w->ListBoxColumns->setCurrentRow(2);  // Title
    TFormGridOptions::SetButtonColor(w->ButtonColorBack, 0xFF112233u);
    w->ListBoxColumns->setCurrentRow(3);  // Singer
    TFormGridOptions::SetButtonColor(w->ButtonColorFore, 0xFF445566u);
    (ok ? w->ButtonOk : w->ButtonClose)->click();
    // The deletion is only posted at this point; without delivering it the QPointer would still be
    // set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    QList<TColumnProp> saved;
    ASSERT_TRUE(LoadGridColumns(14, saved));
    EXPECT_EQ(saved[2].BackColor == 0xFF112233u, ok);
    EXPECT_EQ(saved[3].ForeColor == 0xFF445566u, ok);
    EXPECT_EQ(f.ColumnProps()[2].BackColor == 0xFF112233u, ok);
  }
}

TEST_F(OptionsTest, EscapeClosesTheChooserFirst) {
  open();
  QPointer<TFormGridOptions> w = openOptions();
  w->ListBoxColumns->setCurrentRow(2);
  w->ButtonColorBack->click();
  EXPECT_TRUE(w->PanelColor->isVisible());
  w->ListBoxColor->setCurrentRow(5);
  QTest::keyClick(w, Qt::Key_Escape);
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(w->PanelColor->isVisible());
  EXPECT_TRUE(w->isVisible());
  w->ButtonColorBack->click();
  w->ListBoxColor->setCurrentRow(5);
  w->ButtonColorOk->click();
  EXPECT_EQ(TFormGridOptions::ButtonColor(w->ButtonColorBack), QColor(QColor::colorNames()[5]).rgba());
  // The colour panel was already shut by its own Ok button, so this Escape closes the window and
  // drops the colour just chosen: the stored BackColor stays 0.
  QTest::keyClick(w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  QList<TColumnProp> saved;
  ASSERT_TRUE(LoadGridColumns(14, saved));
  EXPECT_EQ(saved[2].BackColor, 0u);
}

TEST_F(OptionsTest, HidingTheTitleHoldsAfterARestartAndDefaultRebuilds) {
  TFormDB& f = open();
  const int title = f.GetMemberIndex("TITLE");
  TFormGridOptions* w = openOptions();
  w->ListBoxColumns->setCurrentRow(title);
  w->CheckBoxVisible->setChecked(false);
  w->ButtonOk->click();
  EXPECT_TRUE(f.GridDB->isColumnHidden(title));
  // Deleting the form stands for a restart: the next one has to take the hidden column from the
  // stored layout. Use again, not f, from here on.
  delete FormDB;
  FormDB = nullptr;
  TFormDB& again = open();
  EXPECT_TRUE(again.GridDB->isColumnHidden(title));
  // The width is set on the grid itself, not in the dialog, so finding 222 in the stored layout
  // shows that the reset reads the live grid.
  again.GridDB->setColumnWidth(again.GetMemberIndex("SINGER"), 222);
  w = openOptions();
  w->ButtonReset->click();
  QList<TColumnProp> saved;
  ASSERT_TRUE(LoadGridColumns(14, saved));
  EXPECT_FALSE(saved[title].Visible);  // the grid's present state
  EXPECT_EQ(saved[again.GetMemberIndex("SINGER")].Size, 222);
  EXPECT_EQ(saved[2].BackColor, 0u);
}

// Keys without a field are dropped and later ones move up with their own order; a used key without
// an order becomes ASC. Fields "", AUTHOR, TITLE with orders "", "", DESC give AUTHOR ASC, TITLE
// DESC.
TEST(SonglistEditorKeys, Normalisation) {
  struct Case {
    std::array<QString, 3> f, o, ef, eo;
  };
  const std::vector<Case> cases = {
      {{"", "TITLE", ""}, {"", "DESC", ""}, {"TITLE", "", ""}, {"DESC", "", ""}},
      {{"TITLE", "", ""}, {"", "DESC", ""}, {"TITLE", "", ""}, {"ASC", "", ""}},
      {{"", "", "SINGER"}, {"", "", "DESC"}, {"SINGER", "", ""}, {"DESC", "", ""}},
      {{"ID", "", "PROG"}, {"ASC", "", ""}, {"ID", "PROG", ""}, {"ASC", "ASC", ""}},
      {{"", "", ""}, {"ASC", "DESC", "ASC"}, {"", "", ""}, {"", "", ""}},
      {{"", "AUTHOR", "TITLE"}, {"", "", "DESC"}, {"AUTHOR", "TITLE", ""}, {"ASC", "DESC", ""}},
  };
  for (const Case& c : cases) {
    // NormaliseSortKeys changes its arguments in place, so it gets copies and the failure text can
    // still show the input.
    auto f = c.f;
    auto o = c.o;
    NormaliseSortKeys(f, o);
    EXPECT_EQ(f, c.ef) << c.f[0].toStdString() << "," << c.f[1].toStdString() << "," << c.f[2].toStdString();
    EXPECT_EQ(o, c.eo);
  }
}

TEST_F(OptionsTest, TheSonglistEditor) {
  TFormDB& f = open();
  // List 0 loses its sort keys here, so that merely closing the editor has to write ID ASC back.
  db().exec("UPDATE SONGLISTS SET SORT_FIELD_1 = '', SORT_ORDER_1 = '', SORT_FIELD_2 = '', SORT_FIELD_3 = '' "
            "WHERE ID = 0");
  f.SpeedSonglistEditorClick();
  auto* e = f.findChild<TFormSonglistEditor*>();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->EditName->text(), "Default Order");
  EXPECT_FALSE(e->EditName->isEnabled());
  EXPECT_FALSE(e->ListBoxSonglist->item(1)->flags() & Qt::ItemIsSelectable);  // the separator
  e->ButtonClose->click();
  EXPECT_EQ(db().scalar("SELECT SORT_FIELD_1 || ' ' || SORT_ORDER_1 FROM SONGLISTS WHERE ID = 0").toString(),
            "ID ASC");

  // Slot 5 shows the list with ID 6; a rename from the database window refreshes its lists.
  auto* s = TFormSonglistEditor::CreateEx(&f, TZVScaleFactor::zsfM, 5, false, true);
  EXPECT_EQ(s->ListBoxSonglist->currentItem()->data(Qt::UserRole).toInt(), 6);
  EXPECT_TRUE(s->EditName->isEnabled());
  s->EditName->setText("Ballads");
  // setText does not emit textEdited, so a real key press follows; it appends a small s, hence
  // "Balladss".
  QTest::keyClick(s->EditName, Qt::Key_S);
  // Only the second key is set; on Close it moves to first place, which gives TITLE DESC and an
  // empty second field.
  s->ComboSortField[1]->setCurrentIndex(2);  // (none), Title, (none)
  s->ComboSortType[1]->setCurrentIndex(2);
  s->ButtonClose->click();
  EXPECT_EQ(db().scalar("SELECT NAME FROM SONGLISTS WHERE ID = 6").toString(), "Balladss");
  EXPECT_EQ(db().scalar("SELECT SORT_FIELD_1 || ' ' || SORT_ORDER_1 || '|' || SORT_FIELD_2 FROM SONGLISTS WHERE ID = 6")
                .toString(),
            "TITLE DESC|");
  EXPECT_TRUE(f.ComboSonglist->itemText(6).contains("Balladss"));
}

TEST_F(OptionsTest, AScreenshotOfTheWindow) {
  TFormDB& f = open();
  f.resize(1022, 600);
  f.PanelFilter->show();
  f.EditSinger->setText("Singer 3");
  f.GridDBHeaderClick(f.GetMemberIndex("TITLE"));
  f.GridDBHeaderClick(f.GetMemberIndex("TITLE"));
  selectCell(1, "TITLE");
  view().SetField(1, "TITLE", "A title being edited");
  QCoreApplication::processEvents();
  const QImage shot = f.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  // The picture is written beside the test program for a person to look at; the test itself only
  // requires that the grab is not null.
  shot.save(QCoreApplication::applicationDirPath() + "/database_window.png");
}

}  // namespace
}  // namespace zv::test
