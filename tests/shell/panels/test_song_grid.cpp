// The song grid, the songlist chooser and the transport on the real main window over a live database and
// a player on a "no sound" device: a double click plays the row, a drag reorders the list and the order is
// the database's after a restart, the F10 list's moves rewrite its file, the slot buttons open lists, the
// key, tempo and volume controls act on the playing song.
#include "../main_panels_fixture.h"

#include "library/database/data_module.h"
#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/save_song_order.h"
#include "library/lists/song_selection.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/song_grid_state.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/tick/tick_state.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace zv::test {
namespace {

class SongGridTest : public MainPanelsTest {
protected:
  void TearDown() override {
    GPicking = GDragging = false;
    GDragIndex = GDropIndex = -1;
    MainPanelsTest::TearDown();
  }

  QTableWidget& grid() { return *wMainW->StringGrid1; }

  void sortList(int list, const QString& field) {
    ASSERT_EQ(DMMain->DB.exec("UPDATE SONGLISTS SET SORT_FIELD_1 = ?, SORT_ORDER_1 = 'ASC', SORT_FIELD_2 = '', "
                              "SORT_ORDER_2 = '', SORT_FIELD_3 = '', SORT_ORDER_3 = '' WHERE ID = ?",
                              {field, list}),
              1);
  }
  static QStringList shownTitles() {
    QStringList t;
    for (const TZonvaleSong& s : CurrentListSongs) t << s.Title;
    return t;
  }
  // The order a restart shows: the list read again from the database.
  static QStringList storedTitles(int list) {
    EXPECT_TRUE(SongStore->LoadLists(list, list));
    QStringList t;
    for (const TZonvaleSong& s : SongStore->Songs(list)) t << s.Title;
    return t;
  }

  // The middle of song `index`'s cell in the grid's viewport.
  QPoint cellCenter(int index) {
    const int rows = SONGLIST_BOTTOM ? int(SONGLIST_ROWS) : 1 << 30;
    const int row = SONGLIST_BOTTOM ? index % rows : index;
    const int column = SONGLIST_BOTTOM ? index / rows - GridFirstColumn : 0;
    return grid().visualRect(grid().model()->index(row, column)).center();
  }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), grid().viewport()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(grid().viewport(), &e);
  }
  void drag(int from, QPoint to) {
    const QPoint start = cellCenter(from);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, (start + to) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  // A double click as the window system delivers it: press, release, double click, release.
  void doubleClick(QPoint at) {
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  void render() {
    std::vector<float> out(4410 * 2);
    audio::renderDevice(0, out.data(), 4410);
  }
};

TEST_F(SongGridTest, DoubleClickPlaysTheRowInEitherLayout) {
  QStringList files;
  for (int i = 1; i <= 5; ++i) files << addSong(i, 5, QStringLiteral("S%1").arg(i));
  for (const bool bottom : {false, true}) {
    SONGLIST_BOTTOM = bottom;
    SONGLIST_ROWS = 2;
    LastOpenedSonglist = -1;
    open(4);
    ASSERT_EQ(CurrentListSongs.size(), 5u);
    ASSERT_TRUE(grid().isVisible());
    const int index = 3;  // multi-column: page column 1, row 1
    doubleClick(cellCenter(index));
    EXPECT_EQ(CurrentSong.filename, CurrentListSongs[index].Filename) << bottom;
    EXPECT_EQ(GetCurrentSongIndex(), index + 1) << bottom;  // the grid follows the next song
    render();
    EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kPlaying) << bottom;
    stop();
  }
  // The closing row of the one-column layout plays nothing.
  SONGLIST_BOTTOM = false;
  open(4);
  ClearCurrentSong();
  doubleClick(cellCenter(5));
  EXPECT_EQ(CurrentSong.tipo, mftnone);
}

TEST_F(SongGridTest, DragReordersAfterTheCustomOrderQuestionAndARestartShowsIt) {
  SONGLIST_BOTTOM = false;
  for (int i = 1; i <= 4; ++i) addSong(i * 7, 5, QStringLiteral("T%1").arg(i));
  sortList(5, "TITLE");
  open(4);
  ASSERT_EQ(shownTitles(), (QStringList{"T1", "T2", "T3", "T4"}));

  // 4 pixels is no drag yet; a press and release there moves nothing and asks nothing.
  const QPoint start = cellCenter(0);
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, start + QPoint(4, 4), Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(GDragging);
  mouse(QEvent::MouseButtonRelease, start + QPoint(4, 4), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(answer(true));

  drag(0, cellCenter(2));
  ASSERT_TRUE(answer(true));  // the list was sorted by title: switch it to its own order
  EXPECT_FALSE(SonglistNeedsCustomOrder(4));
  EXPECT_EQ(shownTitles(), (QStringList{"T2", "T3", "T1", "T4"}));
  EXPECT_EQ(GDragIndex, -1);
  EXPECT_EQ(w().GDragGhost, nullptr);

  // The next drag moves at once; dropping below the last song targets the last one.
  drag(3, cellCenter(0));
  EXPECT_FALSE(answer(true));
  EXPECT_EQ(shownTitles(), (QStringList{"T4", "T2", "T3", "T1"}));
  drag(0, QPoint(10, grid().viewport()->height() - 2));
  EXPECT_EQ(shownTitles(), (QStringList{"T2", "T3", "T1", "T4"}));

  // A restart reads the list in the order shown.
  const QStringList shown = shownTitles();
  EXPECT_EQ(storedTitles(5), shown);
}

TEST_F(SongGridTest, CustomOrderRefusedKeepsTheListAndAFilteredListIsNotReordered) {
  SONGLIST_BOTTOM = false;
  for (int i = 1; i <= 3; ++i) addSong(i, 5, QStringLiteral("U%1").arg(i));
  addSong(4, 5, QStringLiteral("Other"));
  sortList(5, "TITLE");
  open(4);
  const QStringList before = shownTitles();
  drag(0, cellCenter(2));
  ASSERT_TRUE(answer(false));
  EXPECT_EQ(shownTitles(), before);
  EXPECT_TRUE(SonglistNeedsCustomOrder(4));

  sortList(5, "PROG");
  LastOpenedSonglist = -1;
  open(4, QStringLiteral("U"));  // "Other" is hidden by the search
  ASSERT_EQ(CurrentListSongs.size(), 3u);
  const QStringList stored = storedTitles(5);
  drag(0, cellCenter(2));
  EXPECT_FALSE(answer(true));
  EXPECT_EQ(shownTitles(), (QStringList{"U1", "U2", "U3"}));
  EXPECT_TRUE(w().LabelWarning->text().contains(QStringLiteral("search")));
  EXPECT_EQ(storedTitles(5), stored);
}

TEST_F(SongGridTest, F10MovesRewriteItsFileActOnTheCellAndLeaveList10Alone) {
  SONGLIST_BOTTOM = true;  // pages of two rows: grid row numbers are not song indexes
  SONGLIST_ROWS = 2;
  SONGLIST_COLS = 3;
  addSong(50, 10, QStringLiteral("Db10"));  // database list 10 is not the F10 list
  const int prog = DMMain->DB.scalar("SELECT PROG FROM SONGS WHERE ID = 50").toInt();
  QStringList files;
  for (int i = 1; i <= 4; ++i) {
    const QString f = path("f" + std::to_string(i) + ".wav");
    writeWav16(f.toStdString(), sine16(400.0, 0.3, 4410, 44100, 2), 44100, 2);
    files << f;
    AddToF10List(f, true, 0);
  }
  ASSERT_TRUE(SongStore->LoadLists(0, 40));
  CurrentSonglist = SlotF10List;
  ImageSongListClick(w());  // the open slot's own button opens the F10 list directly
  QCoreApplication::processEvents();
  ASSERT_EQ(CurrentListSongs.size(), 4u);
  ASSERT_TRUE(w().ButtonMoveUp->isVisible());

  grid().setCurrentCell(0, 1);  // page column 1, row 0: song 2
  ASSERT_EQ(GetCurrentSongIndex(), 2);
  w().ButtonMoveUp->click();
  EXPECT_FALSE(answer(true));  // the F10 list never asks
  ASSERT_TRUE(LOAD_F10(F10ListFilePath, false));
  QStringList order;
  for (const Tf10list& e : F10List) order << e.filename;
  EXPECT_EQ(order, (QStringList{files[0], files[2], files[1], files[3]}));
  EXPECT_EQ(GetCurrentSongIndex(), 1);  // the moved song stays selected
  EXPECT_EQ(DMMain->DB.scalar("SELECT PROG FROM SONGS WHERE ID = 50").toInt(), prog);
}

TEST_F(SongGridTest, PickAndReleaseMoveTheSongAndAPickSurvivesTheRightButton) {
  SONGLIST_BOTTOM = false;
  for (int i = 1; i <= 4; ++i) addSong(i, 5, QStringLiteral("P%1").arg(i));
  sortList(5, "PROG");  // already in its own order: nothing to ask
  open(4);
  grid().setCurrentCell(0, 0);
  PopupMenuSongListPopup(w());
  EXPECT_EQ(w().MenuPick->text(), QStringLiteral("Pick: P1"));
  EXPECT_FALSE(w().MenuRelease->isEnabled());
  MenuPickClick(w());
  ASSERT_TRUE(GPicking);
  mouse(QEvent::MouseButtonPress, cellCenter(3), Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, cellCenter(3), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(GDragIndex, 0);
  grid().setCurrentCell(3, 0);
  PopupMenuSongListPopup(w());
  EXPECT_EQ(w().MenuRelease->text(), QStringLiteral("Release: P1"));
  MenuReleaseClick(w());
  EXPECT_FALSE(GPicking);
  EXPECT_EQ(shownTitles(), (QStringList{"P2", "P3", "P4", "P1"}));
  EXPECT_EQ(storedTitles(5), shownTitles());
  // Release on the closing row moves nothing.
  grid().setCurrentCell(0, 0);
  MenuPickClick(w());
  grid().setCurrentCell(4, 0);
  MenuReleaseClick(w());
  EXPECT_EQ(shownTitles(), (QStringList{"P2", "P3", "P4", "P1"}));
}

TEST_F(SongGridTest, WheelPagesTheColumnsAndTheSelectionFollowsItsSong) {
  SONGLIST_BOTTOM = true;
  SONGLIST_ROWS = 10;
  SONGLIST_COLS = 3;
  for (int i = 1; i <= 45; ++i) addSong(i, 5, QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')));
  open(4);
  ASSERT_EQ(GridColumnTotal, 5);
  grid().setCurrentCell(4, 0);  // song 4 in page column 0
  const auto wheel = [this](int delta) {
    const QPointF at(10, 10);
    QWheelEvent e(at, grid().viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid().viewport(), &e);
  };
  wheel(-120);
  EXPECT_EQ(GridFirstColumn, 1);
  EXPECT_EQ(grid().currentRow(), -1);  // its column is off screen
  for (int i = 0; i < 4; ++i) wheel(-120);
  EXPECT_EQ(GridFirstColumn, 2);  // the last page column is on screen
  wheel(120);
  wheel(120);
  EXPECT_EQ(GridFirstColumn, 0);
  EXPECT_EQ(GetCurrentSongIndex(), 4);
}

TEST_F(SongGridTest, F10ToolsAddDeleteAndClearSaveTheList) {
  SONGLIST_BOTTOM = false;
  const QString a = addSong(1, 5, QStringLiteral("A"));
  const QString b = addSong(2, 5, QStringLiteral("B"));
  open(4);
  grid().setCurrentCell(1, 0);
  w().ButtonAddF10->click();
  grid().setCurrentCell(0, 0);
  w().ButtonAddF10->click();
  EXPECT_TRUE(w().LabelWarning->text().endsWith(QStringLiteral("Inserted in F10")));
  ASSERT_TRUE(LOAD_F10(F10ListFilePath, false));
  ASSERT_EQ(F10List.size(), 2u);
  EXPECT_EQ(F10List[0].filename, b);
  EXPECT_EQ(F10List[1].IdOrList, 1);

  CurrentSonglist = SlotF10List;
  ImageSongListClick(w());
  ASSERT_EQ(CurrentListSongs.size(), 2u);
  grid().setCurrentCell(0, 0);
  w().ButtonDelF10->click();
  ASSERT_TRUE(LOAD_F10(F10ListFilePath, false));
  ASSERT_EQ(F10List.size(), 1u);
  EXPECT_EQ(F10List[0].filename, a);

  w().ButtonClearF10->click();
  ASSERT_TRUE(answer(true));
  EXPECT_TRUE(F10List.empty());
  ASSERT_TRUE(LOAD_F10(F10ListFilePath, false));
  EXPECT_TRUE(F10List.empty());
}

TEST_F(SongGridTest, SlotButtonsOpenListsAndTheDemoSongsButtonItsFolder) {
  SONGLIST_BOTTOM = false;
  addSong(1, 22, QStringLiteral("InList22"));
  addSong(2, 4, QStringLiteral("InList4"));
  ASSERT_TRUE(SongStore->LoadLists(0, 40));
  ButtonSongListClick(w());
  ASSERT_TRUE(w().PanelLists->isVisible());
  w().RadioSongList[2]->click();  // "21..30"
  EXPECT_EQ(w().SlistSpButton[1]->property("Tag").toInt(), 21);
  EXPECT_EQ(w().SlistSpButton[1]->text(), SonglistNames[21]);
  w().SlistSpButton[1]->click();
  EXPECT_EQ(CurrentSonglist, 21);
  EXPECT_EQ(shownTitles(), QStringList{"InList22"});

  // Slot 9 from the chooser leaves the grid as it was (the F10 lists are chosen on the function keys).
  w().RadioSongList[0]->click();
  w().SlistSpButton[9]->click();
  EXPECT_EQ(CurrentSonglist, SlotF10List);
  EXPECT_EQ(shownTitles(), QStringList{"InList22"});

  // After a long tap on the grid the next press of the chooser's button only clears the flag.
  w().PanelLists->hide();
  w().StopGesture = true;
  ButtonSongListClick(w());
  EXPECT_FALSE(w().PanelLists->isVisible());
  EXPECT_FALSE(w().StopGesture);

  const QString demo = path("demo");
  QDir().mkpath(demo);
  writeWav16((demo + "/demo song.wav").toStdString(), sine16(300.0, 0.3, 4410, 44100, 2), 44100, 2);
  SonglistFolders[SlotDemoSongs] = demo;
  w().ButtonMYSONGS->click();
  EXPECT_EQ(CurrentSonglist, SlotDemoSongs);
  EXPECT_EQ(shownTitles(), QStringList{"demo song.wav"});
}

TEST_F(SongGridTest, F10ListNamesAreFilteredAndARenameOntoAnotherListAsksFirst) {
  EXPECT_EQ(FilterF10Name("a/b:c"), "a_b_c");
  EXPECT_EQ(FilterF10Name("#<$+%>!'&*|{}\\@x"), QString(15, QLatin1Char('_')) + "x");

  F10_CURRENTNAME = QStringLiteral("F10-List1");
  w().EditF10Name->setText("Party");
  ButtonF10RenameClick(w());
  EXPECT_TRUE(processUntil([this] { return messages.contains(QStringLiteral("List do not exist. Save before")); }));
  EXPECT_FALSE(answer(true));

  writeBytes(StoreFolder.toStdString() + "/F10-List1.f10", {0, 0, 0, 0});
  writeBytes(StoreFolder.toStdString() + "/Party.f10", {1, 0, 0, 0});
  ButtonF10RenameClick(w());
  ASSERT_TRUE(answer(false));  // No: both lists stay, the box shows the current name again
  EXPECT_EQ(w().EditF10Name->text(), QStringLiteral("F10-List1"));
  EXPECT_EQ(readBytes(StoreFolder.toStdString() + "/Party.f10")[0], 1);

  w().EditF10Name->setText("Party");
  ButtonF10RenameClick(w());
  ASSERT_TRUE(answer(true));
  EXPECT_EQ(F10_CURRENTNAME, QStringLiteral("Party"));
  EXPECT_FALSE(QFileInfo::exists(StoreFolder + "/F10-List1.f10"));
  EXPECT_EQ(readBytes(StoreFolder.toStdString() + "/Party.f10")[0], 0);
}

TEST_F(SongGridTest, KeyTempoAndVolumeControlsActOnThePlayingSong) {
  const QString file = path("tone.wav");
  writeWav16(file.toStdString(), sine16(440.0, 0.3, 44100 * 2, 44100, 2), 44100, 2);
  PlaySongAt(0, file);
  render();
  ASSERT_EQ(ChannelIsActive(CurrentStream()), audio::kPlaying);

  for (int i = 0; i < 14; ++i) w().ButtonTonePiu->click();
  EXPECT_EQ(KeyShift, 12);
  float pitch = 0;
  ASSERT_TRUE(audio::channelGetAttribute(CurrentStream(), audio::Attrib::TempoPitch, pitch));
  EXPECT_FLOAT_EQ(pitch, 12.0f);
  w().ButtonToneMeno->click();
  EXPECT_EQ(KeyShift, 11);

  QTest::mousePress(w().ButtonTempoPiu, Qt::LeftButton);
  EXPECT_TRUE(TempoUpHeld);
  QTest::mouseRelease(w().ButtonTempoPiu, Qt::LeftButton);
  EXPECT_FALSE(TempoUpHeld);
  SetTempoFactor(1.2);
  QTest::mousePress(w().ButtonTempoMeno, Qt::RightButton);
  EXPECT_DOUBLE_EQ(TempoFactor, 1.0);
  EXPECT_FALSE(TempoDownHeld);

  w().TrackMainVolume->setValue(50);
  w().SongVolume->setValue(40);
  EXPECT_EQ(MAIN_VOLUME, 50u);
  EXPECT_EQ(SongVolume, 40);
  float volume = 0;
  ASSERT_TRUE(audio::channelGetAttribute(CurrentStream(), audio::Attrib::Volume, volume));
  EXPECT_NEAR(volume, 0.2f, 1e-5);

  // The play button pauses and resumes; stop leaves the song stopped.
  w().ButtonPlay->click();
  EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kPaused);
  EXPECT_EQ(w().ButtonPlay->property("imageIndex").toInt(), 0);
  w().ButtonPlay->click();
  EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kPlaying);
  w().ButtonStop->click();
  EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kStopped);
  EXPECT_FLOAT_EQ(SeekBarPercent(25, 100), 25.0f);
}

}  // namespace
}  // namespace zv::test
