// The database window's grid: the filter clauses against SQLite, the sort by header, the status line, the
// selection marks and the font keys.
#include "database_window_fixture.h"

#include "library/database/settings_config.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace zv::test {
namespace {

// Works the grid through its filter controls, header, cell clicks and keys, and compares the
// result with SQLite or with the stored settings. For the filters, each case's expected clause is
// used twice: as the text the window must build and as the condition sqlIds runs directly, so the
// view has to match both. The sort and font tests also check the settings, and the sort must
// return in a second window. SpeedSelectAllClick switches selection mode on and off, so tests call
// it in pairs around the steps that need the mode.
class GridTest : public DatabaseWindowTest {
protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    addSongs(300);
    // A few titles the clause cases need.
    db().exec("UPDATE SONGS SET TITLE = 'Love me tender' WHERE ID = 3");
    db().exec("UPDATE SONGS SET TITLE = 'All my LOVE' WHERE ID = 6");
    // Doubled quotes are SQL for a single one: the stored title is O'Hara's song.
    db().exec("UPDATE SONGS SET TITLE = 'O''Hara''s song' WHERE ID = 9");
    db().exec("UPDATE SONGS SET MIME = 'VID', IS_VIDEO = 'Y' WHERE ID IN (12, 24)");
    // Both songs have the author 'Author', which '%auth%' matches because LIKE ignores the case of
    // ASCII letters, so the missing-files case has rows to find.
    db().exec("UPDATE SONGS SET IS_ORPHAN = 'Y' WHERE ID IN (30, 31)");
  }
  // Sorted by ID, so the comparison with sqlIds does not depend on the order the grid shows.
  QList<int> viewIds() {
    QList<int> ids;
    for (int r = 0; r < view().RowCount(); ++r) ids << view().IdAt(r);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  QList<int> sqlIds(const QString& where) {
    QList<int> ids;
    // Wraps the window's own query as a subquery, so the clause can use the column names that
    // query gives its results.
    db::Cursor c = db().query("SELECT ID FROM (" + TDMMain::QSongsSql + ") WHERE " + where + " ORDER BY ID");
    while (c.next()) ids << c.value(0).toInt();
    return ids;
  }
};

TEST_F(GridTest, ClausesAreThePartsTextAndTheViewShowsWhatSqliteSelects) {
  TFormDB& f = open();
  struct Case {
    const char* name;
    std::function<void()> set;
    QString clause;
  };
  const std::vector<Case> cases = {
      {"songlist, title and karaoke",
       [&] {
         f.ComboSonglist->setCurrentIndex(3);
         f.EditTitle->setText("love");
         f.ComboKaraoke->setCurrentIndex(2);
       },
       "ID_SONGLIST = 3 AND TITLE LIKE '%love%' AND KARAOKE='Y'"},
      {"a quote", [&] { f.EditTitle->setText("O'Hara"); }, "TITLE LIKE '%O''Hara%'"},
      {"blanks only", [&] { f.EditTitle->setText("   "); }, ""},
      {"MP4", [&] { f.ComboMime->setCurrentIndex(9); }, "MIME='VID'"},
      {"VID", [&] { f.ComboMime->setCurrentIndex(10); }, "MIME='VID'"},
      {"singer and audio", [&] {
         f.EditSinger->setText("singer 3");
         f.ComboMime->setCurrentIndex(13);
       },
       "SINGER LIKE '%singer 3%' AND IS_AUDIO='Y'"},
      {"missing files pressed", [&] {
         f.EditAuthor->setText("auth");
         f.ButtonOrphans->setChecked(true);
         // setChecked does not emit clicked(), so the filter is applied by hand here; the edits
         // and combo boxes in the other cases need no such call.
         f.ApplyFilter();
       },
       "AUTHOR LIKE '%auth%' AND IS_ORPHAN LIKE '%Y%'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the parts set by the case before would still be in the clause.
    f.ClearFilter();
    c.set();
    EXPECT_EQ(f.FilterText().toStdString(), c.clause.toStdString());
    // WHERE needs an expression, so an empty clause is replaced by one that is true for every row.
    const QList<int> expected = sqlIds(c.clause.isEmpty() ? "1 = 1" : c.clause);
    EXPECT_EQ(viewIds(), expected);
    EXPECT_EQ(view().Filtered(), !c.clause.isEmpty());
  }
  // The separator rows cannot be chosen.
  auto* model = qobject_cast<QStandardItemModel*>(f.ComboMime->model());
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->item(1)->isEnabled());
  EXPECT_TRUE(model->item(2)->isEnabled());
  // The filter button is tinted while a filter is on.
  f.ClearFilter();
  EXPECT_TRUE(f.SpeedFilterOn->styleSheet().isEmpty());
  f.EditTitle->setText("Song 1");
  EXPECT_TRUE(f.SpeedFilterOn->styleSheet().contains("#8b0000"));
}

TEST_F(GridTest, HeaderClicksSortAndTheSortComesBackWithTheWindow) {
  TFormDB& f = open();
  const int title = f.GetMemberIndex("TITLE");
  QHeaderView* header = f.GridDB->horizontalHeader();
  auto click = [&](int col) {
    // The position is relative to the viewport and takes scrolling into account; the click lands 5
    // pixels into the section at half its height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
  };
  EXPECT_EQ(f.FSortField, "ID");  // nothing stored: the first column
  click(title);
  EXPECT_EQ(f.FSortField, "TITLE");
  EXPECT_EQ(f.FSortOrder, TZVSortOrder::soAsc);
  EXPECT_EQ(view().Field(0, "TITLE").toString(), "All my LOVE");
  click(title);
  EXPECT_EQ(f.FSortOrder, TZVSortOrder::soDesc);
  // The numbers are padded to three digits, so text order agrees with number order and Song 300
  // comes last ascending, first descending.
  EXPECT_EQ(view().Field(0, "TITLE").toString(), "Song 300");
  click(title);
  EXPECT_EQ(f.FSortOrder, TZVSortOrder::soAsc);
  click(title);  // descending again, then another column starts ascending
  click(f.GetMemberIndex("SINGER"));
  EXPECT_EQ(f.FSortField, "SINGER");
  EXPECT_EQ(f.FSortOrder, TZVSortOrder::soAsc);
  // SINGER is the sort now, yet the index made for the descending title sort is still there.
  EXPECT_TRUE(view().HasSortIndex("TITLE", TZVSortOrder::soDesc));

  // Ignored while a row is edited and in selection mode.
  view().SetField(0, "TITLE", "x");
  click(title);
  EXPECT_EQ(f.FSortField, "SINGER");
  // Ends the edit without storing "x", so that only selection mode can hold back the next click.
  view().Cancel();
  f.SpeedSelectAllClick();
  click(title);
  EXPECT_EQ(f.FSortField, "SINGER");
  f.SpeedSelectAllClick();
  // Two clicks, ascending and then descending, so that the order expected after reopening is not
  // the one a new column starts with.
  click(title);
  click(title);
  EXPECT_EQ(f.FSortOrder, TZVSortOrder::soDesc);

  delete FormDB;
  // Cleared after the delete, so that TearDown does not delete the same window twice should open()
  // not get as far as setting a new one.
  FormDB = nullptr;
  EXPECT_EQ(ReadSetting("grid", "sort_field", "").toStdString(), "TITLE");
  TFormDB& again = open();
  EXPECT_EQ(again.FSortField, "TITLE");
  EXPECT_EQ(again.FSortOrder, TZVSortOrder::soDesc);
  EXPECT_EQ(view().Field(0, "TITLE").toString(), "Song 300");
}

TEST_F(GridTest, AStoredSortFieldThatIsNoColumnFallsBackToTheFirst) {
  // Neither stored value is usable: the text names no column, so the sort falls back to ID, and
  // "big" is no number, so the font size falls back to 14.
  WriteSetting("grid", "sort_field", "TITLE; DROP TABLE SONGS");
  WriteSetting("global", "grid_font", "big");
  TFormDB& f = open();
  EXPECT_EQ(f.FSortField, "ID");
  EXPECT_EQ(f.GridFontSize(), 14);
}

TEST_F(GridTest, StatusLineMarksAndFonts) {
  // Set before the window opens, since the status line is checked straight after.
  DatabaseName = "MyDatabase.zgdbs";
  TFormDB& f = open();
  EXPECT_EQ(f.PanelStatusMiddle->text(), "MyDatabase.zgdbs   Songs: Total 300");
  f.SpeedSelectAllClick();
  f.GridDBCellClick(0, 4);
  f.GridDBCellClick(0, 7);
  f.GridDBCellClick(0, 9);
  // The second click on row 9 takes its mark off again, which leaves rows 4 and 7.
  f.GridDBCellClick(0, 9);
  EXPECT_EQ(f.FNrSelected, 2);
  EXPECT_EQ(f.PanelStatusMiddle->text(), "MyDatabase.zgdbs   Songs: Total 300, Selected 2");
  f.EditTitle->setText("Song 1");  // any filter change clears the marks
  EXPECT_EQ(f.FNrSelected, 0);
  EXPECT_TRUE(f.FSelectedRows.empty());
  EXPECT_EQ(f.PanelStatusMiddle->text(),
            QString("MyDatabase.zgdbs   Songs: Total 300, Filtered %1").arg(view().RowCount()));

  // Ctrl with the minus keys stops at 8; the plus keys have no bound; stored at once.
  f.SpeedSelectAllClick();
  for (int i = 0; i < 10; ++i) QTest::keyClick(f.GridDB, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(f.GridFontSize(), 8);
  EXPECT_EQ(ReadSetting("global", "grid_font", ""), "8");
  QTest::keyClick(f.GridDB, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(f.GridFontSize(), 8);
  for (int i = 0; i < 30; ++i) QTest::keyClick(f.GridDB, Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(f.GridDB, Qt::Key_Equal, Qt::ControlModifier);
  // 8 plus thirty presses of Plus and one of Equal, which counts as a plus key, makes 39.
  EXPECT_EQ(f.GridFontSize(), 39);
  EXPECT_EQ(ReadSetting("global", "grid_font", ""), "39");
  QTest::keyClick(f.GridDB, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);  // not Ctrl alone
  EXPECT_EQ(f.GridFontSize(), 39);
}

}  // namespace
}  // namespace zv::test
