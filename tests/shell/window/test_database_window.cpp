// The database window in the real program: the top-bar button opens it in the main window's place, a
// title edited there reaches the song caches when it closes, and the songlist panel's editor call opens
// the songlist editor on its slot.
#include "../shell_fixture.h"

#include "library/database/data_module.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "library/windows/database_window.h"
#include "library/windows/songlist_editor_window.h"
#include "shell/panels/panel_services.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace zv {
namespace {

class DatabaseWindowStart : public test::ShellTest {
protected:
  void TearDown() override {
    delete FormDB;
    FormDB = nullptr;
    test::ShellTest::TearDown();
  }
};

TEST_F(DatabaseWindowStart, TheButtonOpensItAndClosingBringsTheEditsBack) {
  start();
  ASSERT_TRUE(splash->SequenceDone());
  ASSERT_NE(wMainW, nullptr);
  ASSERT_NE(wMainW->DB, nullptr);
  EXPECT_EQ(wMainW->DB->toolTip(), "Database [Ctrl + Alt + D]");
  ASSERT_EQ(DMMain->DB.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, MIME, PROG, TEMPO_NEW) VALUES "
                            "(500, 1, '/a.kar', 'Old title', 'KAR', 10, 100)"),
            1);
  wMainW->show();
  wMainW->DB->click();
  EXPECT_TRUE(wMainW->PanelWait->isVisible());
  ASSERT_TRUE(processUntil([] { return FormDB && FormDB->isVisible(); }));
  EXPECT_FALSE(wMainW->isVisible());
  EXPECT_FALSE(wMainW->PanelWait->isVisible());
  EXPECT_EQ(FormDB->geometry(), wMainW->geometry());
  EXPECT_TRUE(DatabaseWindowOpen);

  TSongView& songs = FormDB->QSongs();
  const int row = songs.RowOfId(500);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(songs.setData(songs.index(row, FormDB->GetMemberIndex("TITLE")), "New title", Qt::EditRole));
  FormDB->close();
  ASSERT_TRUE(processUntil([] { return !FormDB->isVisible(); }));
  EXPECT_TRUE(wMainW->isVisible());
  EXPECT_FALSE(DatabaseWindowOpen);
  EXPECT_EQ(DMMain->DB.scalar("SELECT TITLE FROM SONGS WHERE ID = 500").toString(), "New title");
  ASSERT_TRUE(SongStore);
  bool found = false;
  for (const TZonvaleSong& s : SongStore->Songs(1)) found |= s.ID == 500 && s.Title == "New title";
  EXPECT_TRUE(found);
}

TEST_F(DatabaseWindowStart, TheSonglistPanelOpensTheEditorOnItsSlot) {
  start();
  ASSERT_NE(wMainW, nullptr);
  Panels().OpenSonglistEditor(5);
  TFormSonglistEditor* editor = wMainW->findChild<TFormSonglistEditor*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->ListBoxSonglist->currentItem()->data(Qt::UserRole).toInt(), 6);
  editor->EditName->setText("Renamed");
  editor->ButtonClose->click();
  EXPECT_EQ(SonglistNames[5], "Renamed");
}

// Escape is OK and saves the row on view; the window's X closes without it. Either way the row left
// earlier by choosing another one is saved.
TEST_F(DatabaseWindowStart, TheSonglistEditorsXLeavesTheRowOnViewUnsaved) {
  start();
  ASSERT_NE(wMainW, nullptr);
  struct Case {
    const char* name;
    bool escape;
  };
  for (const Case c : {Case{"Escape", true}, Case{"the window's X", false}}) {
    SCOPED_TRACE(c.name);
    const QString left = QString("Left by ") + c.name, onView = QString("On view by ") + c.name;
    Panels().OpenSonglistEditor(2);
    QPointer<TFormSonglistEditor> editor = wMainW->findChild<TFormSonglistEditor*>();
    ASSERT_TRUE(editor);
    editor->EditName->setText(left);
    editor->ListBoxSonglist->setCurrentRow(3 + 2);  // the list with ID 4
    editor->EditName->setText(onView);
    if (c.escape)
      QTest::keyClick(editor->EditName, Qt::Key_Escape);
    else
      editor->close();
    ASSERT_TRUE(processUntil([&] { return !editor; }));
    EXPECT_EQ(DMMain->DB.scalar("SELECT NAME FROM SONGLISTS WHERE ID = 3").toString(), left);
    EXPECT_EQ(DMMain->DB.scalar("SELECT NAME FROM SONGLISTS WHERE ID = 4").toString() == onView, c.escape);
  }
}

}  // namespace
}  // namespace zv
