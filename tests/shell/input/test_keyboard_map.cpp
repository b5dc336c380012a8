// The keyboard map: Qt's key events as (Key, KeyChar, Shift), the grid's movement in its multi-column
// layout, and the two maps on the real window (held keys, slots, letters, the text boxes' own keys,
// the hosted mode).
#include "../main_panels_fixture.h"

#include "library/lists/song_selection.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/song_markers.h"
#include "shell/input/keyboard_map.h"
#include "shell/panels/function_keys.h"
#include "shell/tick/tick_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zv::test {
namespace {

// Checks the keyboard map at two levels. The first tests call its functions directly with tables
// of inputs and expected results: one turns a QKeyEvent into key, keyChar and shift, one gives a
// function key's slot, and one moves within the song grid. The KeyboardMapTest cases then send key
// events to widgets of the running window and read the outcome from global player state, from
// widgets, or from the call names the recorder collects. That state outlives a test, so each case
// sets what it depends on and TearDown puts back what the next one could inherit.
TEST(KeyTranslation, QtEventsBecomeTheMapsKeyCharAndShift) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text;
    int key;
    QChar keyChar;
    Qt::KeyboardModifiers shift;
  };
  // Printable text gives key 0 and the character; everything else gives a VK code and a null
  // QChar. "\r", "\x1b" and "\b" count as keys although Qt supplies text for them. The keypad flag
  // never appears in shift, but it still picks the code: Ctrl with the keypad minus is
  // VK_SUBTRACT, with the main row's minus VK_OEM_MINUS.
  const Case cases[] = {
      {Qt::Key_Q, Qt::NoModifier, "q", 0, QChar('q'), Qt::NoModifier},
      {Qt::Key_Plus, Qt::ShiftModifier, "+", 0, QChar('+'), Qt::ShiftModifier},
      {Qt::Key_Plus, Qt::KeypadModifier, "+", 0, QChar('+'), Qt::NoModifier},
      {Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, "", VK_ADD, QChar(), Qt::ControlModifier},
      {Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier, "", VK_SUBTRACT, QChar(), Qt::ControlModifier},
      {Qt::Key_Equal, Qt::ControlModifier, "", VK_OEM_PLUS, QChar(), Qt::ControlModifier},
      {Qt::Key_Minus, Qt::ControlModifier, "", VK_OEM_MINUS, QChar(), Qt::ControlModifier},
      {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, "", 'D', QChar(), Qt::ControlModifier | Qt::AltModifier},
      {Qt::Key_Space, Qt::NoModifier, " ", 0, QChar(' '), Qt::NoModifier},
      {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, QChar(), Qt::NoModifier},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", VK_RETURN, QChar(), Qt::NoModifier},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, QChar(), Qt::NoModifier},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", VK_BACK, QChar(), Qt::NoModifier},
      {Qt::Key_F3, Qt::ShiftModifier, "", VK_F1 + 2, QChar(), Qt::ShiftModifier},
      {Qt::Key_F11, Qt::NoModifier, "", VK_F11, QChar(), Qt::NoModifier},
      {Qt::Key_Back, Qt::NoModifier, "", VK_BROWSER_BACK, QChar(), Qt::NoModifier},
      {Qt::Key_PageDown, Qt::ControlModifier, "", VK_NEXT, QChar(), Qt::ControlModifier},
      {Qt::Key_Insert, Qt::NoModifier, "", VK_INSERT, QChar(), Qt::NoModifier},
      {Qt::Key_Help, Qt::ControlModifier, "", VK_HELP, QChar(), Qt::ControlModifier},
  };
  // The events are only built, never sent, so this test needs no window or application.
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.text);
    const TKeyArgs a = TranslateKeyEvent(e);
    EXPECT_EQ(a.key, c.key) << c.qtKey;
    EXPECT_EQ(a.keyChar, c.keyChar) << c.qtKey;
    EXPECT_EQ(a.shift, c.shift) << c.qtKey;
  }
}

TEST(KeyTranslation, FunctionKeysOpenTheirSlots) {
  // The slot is the key's index from F1, plus 10 for Shift and 20 for Ctrl. Shift+F3 is 2 + 10 =
  // 12, Ctrl+F5 is 4 + 20 = 24, and F10 with both is 9 + 30 = 39. F11 stands outside this sum with
  // its fixed slot 42; Alt, or a key that is no function key, gives -1.
  EXPECT_EQ(SlotOfFunctionKey(VK_F1 + 9, Qt::NoModifier), 9);
  EXPECT_EQ(SlotOfFunctionKey(VK_F1 + 2, Qt::ShiftModifier), 12);
  EXPECT_EQ(SlotOfFunctionKey(VK_F1 + 4, Qt::ControlModifier), 24);
  EXPECT_EQ(SlotOfFunctionKey(VK_F1 + 9, Qt::ShiftModifier | Qt::ControlModifier), 39);
  EXPECT_EQ(SlotOfFunctionKey(VK_F11, Qt::NoModifier), 42);
  EXPECT_EQ(SlotOfFunctionKey(VK_F1, Qt::AltModifier), -1);
  EXPECT_EQ(SlotOfFunctionKey(VK_RETURN, Qt::NoModifier), -1);
}

// Songs run down the columns, so a place stands for song (firstColumn + column) * 3 + row. Moved
// carries the new place; PassOn leaves the key to the table's own handling.
TEST(GridNavigation, TheMultiColumnLayoutPagesAtItsEdges) {
  // 3 rows, 2 visible columns, 4 page columns (11 songs).
  const TGridLayoutSize bottom{true, 3, 2, 4, 11};
  struct Case {
    int key;
    TGridPlace at;
    TGridMoveKind kind;
    TGridPlace to;
  };
  const auto moved = TGridMoveKind::Moved;
  const auto pass = TGridMoveKind::PassOn;
  // For End, song 10 = 3 * 3 + 1 lies in page column 3, row 1. From firstColumn 0 the view scrolls
  // to 2 and the song shows in visible column 1; from firstColumn 3 that column is already on
  // view, so firstColumn stays and the visible column is 0.
  const Case cases[] = {
      {VK_UP, {0, 0, 1}, moved, {2, 0, 0}},    // scrolls one column left, last row
      {VK_UP, {0, 1, 0}, moved, {2, 0, 0}},    // the previous visible column's last row
      {VK_UP, {0, 0, 0}, pass, {0, 0, 0}},     // the very first cell
      {VK_UP, {1, 1, 0}, pass, {1, 1, 0}},     // inside a column: the grid moves
      {VK_DOWN, {2, 0, 0}, moved, {0, 1, 0}},  // the next visible column's first row
      {VK_DOWN, {2, 1, 0}, moved, {0, 1, 1}},  // last visible column: the page scrolls right
      {VK_DOWN, {2, 1, 2}, pass, {2, 1, 2}},   // no page column follows
      {VK_LEFT, {1, 0, 2}, moved, {1, 0, 1}},
      {VK_LEFT, {1, 0, 0}, pass, {1, 0, 0}},
      {VK_RIGHT, {1, 1, 1}, moved, {1, 1, 2}},
      {VK_RIGHT, {1, 1, 2}, pass, {1, 1, 2}},  // the last page column is shown
      {VK_HOME, {2, 1, 2}, moved, {0, 0, 0}},
      {VK_END, {0, 0, 0}, moved, {1, 1, 2}},  // song 10: page column 3, row 1
      {VK_END, {0, 0, 3}, moved, {1, 0, 3}},
  };
  for (const Case& c : cases) {
    const TGridMove m = NavigateSongGrid(c.key, c.at, bottom);
    EXPECT_EQ(m.kind, c.kind) << c.key << " " << c.at.row << "," << c.at.column << "," << c.at.firstColumn;
    // The place is compared for Moved only; in the PassOn rows the table just repeats the starting
    // place.
    if (m.kind != TGridMoveKind::Moved) continue;
    EXPECT_EQ(m.to.row, c.to.row) << c.key;
    EXPECT_EQ(m.to.column, c.to.column) << c.key;
    EXPECT_EQ(m.to.firstColumn, c.to.firstColumn) << c.key;
  }
  // In the single-column layout a row is a song index, so End goes to 11 - 1 = 10, and Down from
  // row 4 is left to the table.
  const TGridLayoutSize single{false, 3, 2, 0, 11};
  EXPECT_EQ(NavigateSongGrid(VK_END, {4, 0, 0}, single).to.row, 10);
  EXPECT_EQ(NavigateSongGrid(VK_HOME, {4, 0, 0}, single).to.row, 0);
  EXPECT_EQ(NavigateSongGrid(VK_DOWN, {4, 0, 0}, single).kind, TGridMoveKind::PassOn);
}

class KeyboardMapTest : public MainPanelsTest {
protected:
  // These globals would otherwise reach the next test: a HostedMode left on would silence its
  // keys, and a marker with a position or a pending jump would change what a digit does. They are
  // reset before the base class stops the program.
  void TearDown() override {
    HostedMode = false;
    FnButtonsMode = fnMarkers;
    MarkerSyncMode = false;
    PendingMarkerJump = 0;
    for (auto& m : SongMarkers) m.Position = 0;
    MainPanelsTest::TearDown();
  }
};

TEST_F(KeyboardMapTest, AHeldSpaceActsOnceAndAHeldFRepeats) {
  record();
  w().PanelPreascolto->show();  // the cue panel takes Space and F
  // The grid and the window are different pointer types, so the cast gives the conditional a
  // common QWidget type.
  QWidget* target = w().StringGrid1->isVisible() ? w().StringGrid1 : static_cast<QWidget*>(&w());
  // One real press, three repeat pairs flagged autoRepeat, then one real release. An action that
  // ignores repeats therefore runs once, and one that accepts them runs 1 + 3 = 4 times.
  const auto hold = [&](int key, const QString& text) {
    send(target, QEvent::KeyPress, key, Qt::NoModifier, text);
    for (int i = 0; i < 3; ++i) {  // Qt's repeats: a release before each repeated press
      send(target, QEvent::KeyRelease, key, Qt::NoModifier, text, true);
      send(target, QEvent::KeyPress, key, Qt::NoModifier, text, true);
    }
    send(target, QEvent::KeyRelease, key, Qt::NoModifier, text);
  };
  hold(Qt::Key_Space, " ");
  EXPECT_EQ(panels.calls.count("ButtonPrePauseClick"), 1);
  hold(Qt::Key_F, "f");
  EXPECT_EQ(panels.calls.count("ButtonPreFWClick"), 4);
  w().PanelPreascolto->hide();
}

TEST_F(KeyboardMapTest, FunctionKeysOpenSlotsAndLettersActTheSameInEitherCase) {
  press(Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(CurrentSonglist, 12);
  press(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(CurrentSonglist, 39);
  press(Qt::Key_F10);
  EXPECT_EQ(CurrentSonglist, 9);
  // With the list open a letter jumps to a song by its initial, so the list must be hidden before
  // q can reach the window's own map.
  HideSongList();
  QCoreApplication::processEvents();
  ASSERT_FALSE(w().StringGrid1->isVisible());
  for (const QChar c : {QChar('q'), QChar('Q')}) {
    // Set again in each round, so that the upper case Q has to make the change itself and cannot
    // pass on the result of the lower case one.
    PLAYNEXT_MODE = pnStart;
    type(c, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(int(PLAYNEXT_MODE), int(pnFadeOut)) << c.toLatin1();
  }
}

TEST_F(KeyboardMapTest, ADigitShowsTheMarkersRowAndTheSecondJumps) {
  CurrentSong.tipo = mftMidi;  // the sync mode holds the jump for the next bar, where the test sees it
  MarkerSyncMode = true;
  // Key 3 belongs to index 2 of SongMarkers, while PendingMarkerJump holds the digit itself, with
  // 0 for no jump waiting.
  SongMarkers[2].Position = 5000;
  SongMarkers[2].Name = QStringLiteral("Chorus");
  ASSERT_FALSE(w().PanelGridFn->isVisible());
  type('3');
  EXPECT_TRUE(w().PanelGridFn->isVisible());
  EXPECT_EQ(w().FnKeys->ButtFN[2]->text(), QStringLiteral("3: Chorus"));
  // The first digit only brought up the row of buttons; a jump queued already here would mean that
  // one key press did both.
  EXPECT_EQ(PendingMarkerJump, 0);
  type('3');
  EXPECT_EQ(PendingMarkerJump, 3);
  ClearCurrentSong();
}

TEST_F(KeyboardMapTest, TheSonglistMapJumpsToInitialsAndEscapeLeavesTheSearchBoxThenTheList) {
  addSong(1, 1, QStringLiteral("Abba"));  // database list 1 is slot 0
  addSong(2, 1, QStringLiteral("Mama"));
  addSong(3, 1, QStringLiteral("Moon"));
  open(0);
  ASSERT_TRUE(w().StringGrid1->isVisible());
  w().StringGrid1->setFocus();
  w().StringGrid1->setCurrentCell(0, 0);
  // The search starts after the current row: from Abba, m finds Mama, and the second M goes on to
  // Moon instead of stopping at Mama again.
  type('m');
  EXPECT_EQ(CurrentListSongs[std::size_t(GetCurrentSongIndex())].Title, QStringLiteral("Mama"));
  type('M', Qt::ShiftModifier);
  EXPECT_EQ(CurrentListSongs[std::size_t(GetCurrentSongIndex())].Title, QStringLiteral("Moon"));

  w().EditSearch->setFocus();
  // Lets the focus change be handled, so that IN_EDITCONTROL is up to date before Escape is sent.
  QCoreApplication::processEvents();
  ASSERT_TRUE(w().IN_EDITCONTROL);
  press(Qt::Key_Escape);
  EXPECT_TRUE(w().StringGrid1->hasFocus());
  EXPECT_TRUE(w().StringGrid1->isVisible());
  // press() sends to whatever has the focus, so this second Escape goes to the grid, where it
  // hides the list.
  press(Qt::Key_Escape);
  EXPECT_FALSE(w().StringGrid1->isVisible());
}

TEST_F(KeyboardMapTest, TheSearchBoxKeepsWhatItTypesAndTheStartPointBoxItsOwnKeys) {
  const QString a = addSong(1, 0, QStringLiteral("Abba"));
  const QString b = addSong(2, 0, QStringLiteral("Bongo"));
  AddToF10List(a, true, 1);
  AddToF10List(b, true, 2);
  open(SlotF10List);
  ASSERT_TRUE(w().StringGrid1->isVisible());
  // An empty NextSong and the remembered caption are the baseline: a typed key that leaked out to
  // the list and queued a song would show in one of them.
  NextSong = MEDIA_FILE{};
  const QString nextCaption = w().LabelNext->text();
  w().EditSearch->setFocus();
  QCoreApplication::processEvents();
  for (const QChar c : QStringLiteral("a b+")) type(c, c == QChar('+') ? Qt::ShiftModifier : Qt::NoModifier);
  press(Qt::Key_Delete);
  EXPECT_EQ(F10List.size(), 2u);
  EXPECT_TRUE(NextSong.filename.isEmpty());
  EXPECT_EQ(w().LabelNext->text(), nextCaption);
  EXPECT_EQ(w().EditSearch->text(), QStringLiteral("a b+"));  // Delete at the end removes nothing

  HideSongList();
  PlaySongAt(0, a);
  ASSERT_EQ(CurrentSong.filename, a);
  // NextSong is filled after the start of the first song, so the checks below compare against two
  // known, different files.
  NextSong = MEDIA_FILE{};
  NextSong.filename = b;
  w().EditStartPoint->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w().IN_EDITCONTROL);
  // Outside a text box this digit would open the marker row, which is why PanelGridFn must stay
  // hidden.
  type('3');
  press(Qt::Key_Return);
  press(Qt::Key_Escape);
  EXPECT_FALSE(w().PanelGridFn->isVisible());
  EXPECT_EQ(CurrentSong.filename, a);
  EXPECT_EQ(NextSong.filename, b);
}

TEST_F(KeyboardMapTest, PageDownTurnsAPdfPageAndHoldsTheTempoOfAMidiSong) {
  record();
  CurrentSong.tipo = mftPdf;
  press(Qt::Key_PageDown);
  // The whole list is compared, so the release that press() also sends must not add a second call.
  EXPECT_EQ(panels.calls, QStringList{"PdfSheetNextPage"});
  CurrentSong.tipo = mftMidi;
  // Press and release are sent apart because the held state exists only between them; press()
  // would have ended it before it could be checked.
  send(&w(), QEvent::KeyPress, Qt::Key_PageDown);
  EXPECT_TRUE(TempoDownHeld);
  send(&w(), QEvent::KeyRelease, Qt::Key_PageDown);
  EXPECT_FALSE(TempoDownHeld);
  ClearCurrentSong();
}

// Each key has a visible effect outside hosted mode: q would set pnFadeOut, F3 would open slot 2,
// and 3 would show the marker row. All three outcomes must be absent.
TEST_F(KeyboardMapTest, InHostedModeNoKeyActs) {
  HostedMode = true;
  PLAYNEXT_MODE = pnStart;
  type('q');
  press(Qt::Key_F3);
  type('3');
  EXPECT_EQ(int(PLAYNEXT_MODE), int(pnStart));
  EXPECT_EQ(CurrentSonglist, 0);
  EXPECT_FALSE(w().PanelGridFn->isVisible());
}

}  // namespace
}  // namespace zv::test
