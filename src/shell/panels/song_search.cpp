/*
 * Filters the open song list while the user types, finds the next match on a press, and swaps the
 * search bar for a panel of letters. Typing reads the list again and resizes the grid, while
 * find-next and the letters only move the cursor within the songs already read. Each path splits
 * on SONGLIST_BOTTOM: unset, a grid row is a song index; set, the grid shows pages of columns and
 * the index has to be turned into a column and a row. StopGesture keeps presses from searching
 * while a long tap reopens the list.
 */
#include "shell/panels/song_search.h"

#include "library/files/file_search.h"
#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"
#include "playback/gui/forms.h"
#include "playback/state/options.h"
#include "shell/input/event_hook.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/song_grid_state.h"
#include "shell/window/main_window.h"
#include "shell/windows/debug_form.h"

#include <QCheckBox>
#include <QGestureEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace zv {

namespace {

// Blanks and control characters off both ends.
QString trimmedFilter(const QString& text) {
  // Blanks inside the text stay. A text of blanks alone ends with begin equal to end and gives an
  // empty filter.
  qsizetype begin = 0, end = text.size();
  const auto cut = [](QChar c) { return c.isSpace() || c.unicode() < 0x20 || c.category() == QChar::Other_Control; };
  while (begin < end && cut(text.at(begin))) ++begin;
  while (end > begin && cut(text.at(end - 1))) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

TSongSearch::TSongSearch(TwMainW& window) : w_(window) {
  // Comes first: the wiring below dereferences the button and panel pointers that this fills.
  CreateControls();
  QObject* owner = w_.WindowFilters;
  // The filter runs once per change and processes no pending events: a keystroke waiting meanwhile
  // would filter again inside this one.
  QObject::connect(w_.EditSearch, &QLineEdit::textEdited, &w_, [this] { EditSearchTyping(); });
  // Qt delivers gesture events only to a widget that has grabbed the gesture.
  ButtonSearch->grabGesture(Qt::TapAndHoldGesture);
  HookEvents(ButtonSearch, owner, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      ButtonSearchMouseDown();
      return true;
    }
    if (e->type() == QEvent::Gesture) {
      // A gesture reports several states while the finger is held; acting on the finished one
      // alone reopens the list once per tap.
      if (auto* tap = static_cast<QGestureEvent*>(e)->gesture(Qt::TapAndHoldGesture);
          tap && tap->state() == Qt::GestureFinished)
        ButtonSearchGesture();
      return true;
    }
    return false;
  });
  QObject::connect(ButtonABZExpand, &QPushButton::clicked, &w_, [this] { ButtonABZExpandClick(); });
  for (QPushButton* b : LecterSpButton)
    HookEvents(b, owner, [this, b](QObject*, QEvent* e) {
      if (e->type() != QEvent::MouseButtonPress) return false;
      LecterSpButtonMouseDown(b);
      return true;
    });
  HookEvents(PanelLecters, owner, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize) ArrangeLetterButtons(PanelLecters->width(), PanelLecters->height());
    return false;
  });
}

void TSongSearch::EditSearchTyping() {
  QTableWidget* grid = w_.StringGrid1;
  grid->scrollToTop();
  // Has to precede the read, which takes its folder from CurrentSonglist. The check box counts
  // only while it can be seen, and the switch to all lists stays after the typing ends.
  if (w_.CheckAllSonglist->isVisible() && w_.CheckAllSonglist->isChecked()) CurrentSonglist = SlotAllSonglists;
  Read_SongListItems(SonglistFolders[CurrentSonglist], trimmedFilter(w_.EditSearch->text()), false);
  const int n = SetSongGridRowCount();
  // The one column shows the songs found and the closing row, repainted even where its cells stay.
  if (!SONGLIST_BOTTOM) {
    if (grid->rowCount() != n + 1) grid->setRowCount(n + 1);
    grid->viewport()->update();
  }
  // The slot is shown counted from 1: slot 0 with 57 songs reads "name - 1 (57 songs)".
  w_.LabelSongListInfo->setText(SonglistNames[CurrentSonglist] + QStringLiteral(" - ") +
                                QString::number(CurrentSonglist + 1) + QStringLiteral(" (") + QString::number(n) +
                                QStringLiteral(" songs)"));
  if (grid->rowCount() > 0 && grid->currentRow() != 0) {
    // currentColumn is -1 when no cell is current, hence the lower bound of 0.
    grid->setCurrentCell(0, std::max(0, grid->currentColumn()));
    grid->scrollToTop();
  }
  if (SONGLIST_BOTTOM) BuildPlaylistGrid(w_, 0, 0, 0);
}

void TSongSearch::ButtonSearchMouseDown() {
  if (!w_.StopGesture) SearchSongOrCommand();
}

void TSongSearch::ButtonSearchGesture() {
  // The flag stays up while the list is hidden and opened, so ButtonSearchMouseDown ignores a
  // press handled in between.
  w_.StopGesture = true;
  HideSongList();
  OPEN_SONGLIST(trimmedFilter(w_.EditSearch->text()), false);
  w_.StopGesture = false;
}

void TSongSearch::SearchSongOrCommand() {
  const QString text = trimmedFilter(w_.EditSearch->text());
  // Commands must match the whole trimmed text in lower case; they return before any song is
  // looked for.
  if (text == QLatin1String("metronome")) {
    ShowFormByName(QStringLiteral("FormMetronome"), true);
    return;
  }
  if (text == QLatin1String("debugtable")) {
    if (FormDebug) FormDebug->show();
    return;
  }
  const int i = FindNextSongByText(text, GetCurrentSongIndex());
  if (i < 0) return;
  QTableWidget* grid = w_.StringGrid1;
  grid->setFocus();
  if (!SONGLIST_BOTTOM) {
    grid->setCurrentCell(i, 0);
    grid->scrollTo(grid->model()->index(i, 0));
    return;
  }
  // At least 1 each, since the song index is divided by the rows.
  const int rows = std::max(1, int(SONGLIST_ROWS)), cols = std::max(1, int(SONGLIST_COLS));
  const int c = i / rows, r = i % rows;
  int first = GridFirstColumn;
  // Pages move just far enough to show the song. With 10 rows, 3 columns and first column 0, song
  // 47 is column 4, row 7; the first column becomes 4 - 3 + 1 = 2 and the song stands in visible
  // column 2, the last one.
  if (c >= first + cols) first = c - cols + 1;
  if (c < first) first = c;
  // Another first column needs the grid built again; on the same page moving the cursor is enough.
  if (first != GridFirstColumn) BuildPlaylistGrid(w_, c, r, c - first);
  else grid->setCurrentCell(r, c - first);
  grid->viewport()->update();
}

void TSongSearch::ShowLettersPanel() {
  w_.SongListSearchBar->hide();
  PanelLecters->show();
  ArrangeLetterButtons(PanelLecters->width(), PanelLecters->height());
}

void TSongSearch::ButtonABZExpandClick() {
  ShowLettersPanel();
  // ShowLettersPanel leaves this flag alone, so the choice is recorded here and dropped by the
  // back button.
  LettersPanelShown = true;
}

void TSongSearch::LecterSpButtonMouseDown(QPushButton* button) {
  // Tag 1 marks the back button, as CreateControls sets it; the letters carry 0.
  if (button->property("Tag").toInt() == 1) {
    w_.SongListSearchBar->show();
    PanelLecters->hide();
    LettersPanelShown = false;
    return;
  }
  QTableWidget* grid = w_.StringGrid1;
  const int i = JumpToInitial(button->text().at(0), GetCurrentSongIndex());
  if (SONGLIST_BOTTOM || i < 0) return;  // the multi-column layout was paged by the jump itself
  grid->setFocus();
  grid->setCurrentCell(i, std::max(0, grid->currentColumn()));
  grid->scrollTo(grid->model()->index(i, 0), QAbstractItemView::PositionAtTop);
}

void TSongSearch::ArrangeLetterButtons(double width, double height) {
  // Three rows of nine. At width 900, button 14 is in row 1, which starts at button 10, so its x
  // is 100 x 4 = 400.
  const double cw = width / 9, rh = height / 3;
  for (int n = 1; n <= 27; ++n) {
    const int row = (n - 1) / 9, first = row * 9 + 1;
    LecterSpButton[std::size_t(n - 1)]->setGeometry(int(cw * (n - first)), int(rh * row), int(cw), int(rh));
  }
}

void TSongSearch::MirrorSearchChecks() {
  // The copy goes one way: an option changed elsewhere is overwritten here by its check box.
  CHECK_ALLDB = w_.CheckAllSonglist->isChecked();
  CHECK_EXTDB = w_.CheckSearchEx->isChecked();
}

}  // namespace zv
