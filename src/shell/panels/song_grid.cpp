/*
 * Paints the song grid from CurrentListSongs and turns pointer, wheel and button input into
 * selection, playing, booking and reordering. The event filter on the grid's viewport keeps the
 * drag state in shared globals (GDragIndex, GDropIndex, GDragging, GPicking), which the delegate
 * reads to mark the drop cell. Drag, pick and release and the move buttons end in
 * PerformSonglistMove, which changes the list, saves it and moves the selection. Cells hold no
 * songs: an index is worked out from the row, the column and GridFirstColumn, so layout globals
 * must be set before the grid is asked for its song.
 */
#include "shell/panels/song_grid.h"

#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/save_song_order.h"
#include "library/lists/song_selection.h"
#include "library/songs/song_store.h"
#include "media/video/video_control.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/song_grid_state.h"
#include "shell/panels/song_search.h"
#include "shell/tick/song_screen.h"
#include "shell/window/main_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGestureEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>

namespace zv {

namespace {

// Signed, so that an index of -1 compares as expected against the count.
int songCount() { return int(CurrentListSongs.size()); }
// The closing row has the index songCount(), so it is rejected here just like -1.
bool isSong(int index) { return index >= 0 && index < songCount(); }

// Scales the alpha the colour already has: 0xFF000000 at 0.35 gives black at 35 percent.
QColor withOpacity(QRgb argb, double opacity) {
  QColor c = QColor::fromRgba(argb);
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

// Each cell painted from the song it shows; the grid keeps no texts of its own.
class TSongGridDelegate : public QStyledItemDelegate {
public:
  TSongGridDelegate(TwMainW& w, QObject* parent) : QStyledItemDelegate(parent), w_(w) {}

  // Layers are painted from back to front: background, played mark, text, selection outline, drop
  // mark. A cell past the closing one gets no text, only the background and whatever marks apply.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
    const TSongGridGeometry g = SongGridGeometry(w_);
    const int index = SongIndexOfCell(g, cell.row(), cell.column());
    const QRectF bounds = option.rect;
    p->save();
    QFont font(w_.FDefaultGridFontFamily);
    font.setPointSize(GridFontSize);
    p->fillRect(bounds, withOpacity(0xFF000000, 0.35));
    // The selected cell is outlined, not lightened: every kind's colour keeps its contrast on it.
    const bool selected = option.state & QStyle::State_Selected;
    const int n = songCount();
    if (index >= 0 && index < n) {
      const TZonvaleSong& song = CurrentListSongs[std::size_t(index)];
      const QColor color = SongGridTextColor(song, SONGLIST_MONOCHROMATIC, HIGHLIGHT_ORPHANS);
      // The ID range is tested first, so SongWasPlayed is asked only about IDs from 1 up to the
      // limit.
      if (COLORA_ESEGUITE_MODE > 0 && song.ID >= 1 && song.ID < kPlayedSongIdLimit && SongWasPlayed(song.ID)) {
        // Mode 1 underlines a played song, mode 2 fills its cell, mode 3 does both.
        if (COLORA_ESEGUITE_MODE == 1 || COLORA_ESEGUITE_MODE == 3) font.setUnderline(true);
        if (COLORA_ESEGUITE_MODE == 2 || COLORA_ESEGUITE_MODE == 3) p->fillRect(bounds, QColor::fromRgba(0xFF4D1A1A));
      }
      QRectF text = bounds;
      // Keeps 24 pixels free at the right, so that a long title does not run under the [k] mark.
      if (song.Karaoke) text.setRight(text.right() - 24);
      p->setFont(font);
      p->setPen(color);
      p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, SongGridText(song, SONGLIST_MONOCHROMATIC));
      if (song.Karaoke) {
        p->setPen(withOpacity(0xFF32CD32, 0.8));
        p->drawText(bounds, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("[k]"));
      }
    } else if (index == n) {
      // The index just after the last song is the closing cell; in an empty list that is index 0.
      p->setFont(font);
      p->setPen(QColor::fromRgba(0xFF808080));
      p->drawText(bounds, Qt::AlignCenter, QStringLiteral("<End of songlist>"));
    }
    if (selected) {
      p->setPen(QPen(QColor::fromRgba(0xFFF0F0F0), 2));
      p->drawRect(bounds.adjusted(1, 1, -1, -1));
    }
    if (GDragging && GDropIndex >= 0 && index == GDropIndex) {
      p->fillRect(bounds, withOpacity(0xFFFFD700, 0.4));
      p->setPen(QPen(QColor::fromRgba(0xFFFFD700), 2));
      p->drawRect(bounds.adjusted(1, 1, -1, -1));
    }
    p->restore();
  }

private:
  TwMainW& w_;
};

// The pointer is cleared because mouseMove tests it; calling this twice is harmless, as deleting
// null does nothing.
void freeGhost(TwMainW& w) {
  delete w.GDragGhost;
  w.GDragGhost = nullptr;
}

// Replaces the previous ghost with a hidden label for the song at GDragIndex; mouseMove shows it
// once the drag has really started. It is a child of the window, so it can be drawn outside the
// grid.
void makeGhost(TwMainW& w) {
  freeGhost(w);
  if (!isSong(GDragIndex)) return;
  auto* ghost = new QLabel(CurrentListSongs[std::size_t(GDragIndex)].Title, &w);
  ghost->setObjectName(QStringLiteral("GDragGhost"));
  ghost->setFixedSize(200, 20);
  ghost->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 204); color: white;"));
  ghost->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Without this the label could take the mouse events meant for the widgets under it.
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  ghost->hide();
  w.GDragGhost = ghost;
}

void defaultCursor(TwMainW& w) { w.StringGrid1->viewport()->unsetCursor(); }
void repaint(TwMainW& w) { w.StringGrid1->viewport()->update(); }

// After a drop, committed or not (also when the custom-order answer comes later).
void endDrag(TwMainW& w) {
  freeGhost(w);
  // A plain click during a pick also ends here; the picked song must survive it, since
  // MenuReleaseClick reads it from GDragIndex.
  if (!GPicking) GDragIndex = -1;
  GDropIndex = -1;
  GDragging = false;
  defaultCursor(w);
  repaint(w);
}

// Ends a pick whether or not a song was moved; MenuReleaseClick also passes it as the callback
// that runs after the question.
void endRelease(TwMainW& w) {
  GPicking = false;
  GDragIndex = GDropIndex = -1;
  freeGhost(w);
  repaint(w);
}

// Every song of the open slot is shown: a list narrowed by a search cannot be reordered without
// losing the places of the songs it hides.
bool listShowsWholeSlot() {
  // Only the counts are compared, which is enough to notice songs hidden by a search.
  if (CurrentSonglist == SlotF10List) return CurrentListSongs.size() == F10List.size();
  // Slots count from 0 and the store's lists from 1: slot 0 is list 1, slot 39 is list 40. Without
  // a store the answer is false and the move is refused.
  if (CurrentSonglist >= 0 && CurrentSonglist < 40)
    return SongStore && CurrentListSongs.size() == SongStore->Songs(CurrentSonglist + 1).size();
  return true;
}

// Remembers the song under a left press as a possible drag. Nothing is dragged yet: mouseMove
// decides that once the pointer has gone far enough.
void mouseDown(TwMainW& w, QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    if (!CanDragSortSonglist()) {
      GDragIndex = -1;
    } else {
      GDragStartX = e->position().x();
      GDragStartY = e->position().y();
      const int index = SongIndexAtPoint(SongGridGeometry(w), GDragStartX, GDragStartY, songCount(), false);
      // While a song is picked, a press only selects the target cell and must not replace the
      // picked song.
      if (!GPicking) GDragIndex = index;
      if (!isSong(GDragIndex)) GDragIndex = -1;
      GDragging = false;
    }
  }
  makeGhost(w);
}

// With the left button held on a song this starts or continues a drag; with the button up and no
// pick under way it clears what an earlier drag left behind. The result tells the event filter
// whether to swallow the move.
bool mouseMove(TwMainW& w, QMouseEvent* e) {
  const double x = e->position().x(), y = e->position().y();
  if (GDragIndex >= 0 && (e->buttons() & Qt::LeftButton)) {
    // Below the threshold the move goes on to the grid, so a slightly shaky click remains a click.
    if (!GDragging && !DragThresholdPassed(x, y)) return false;
    GDragging = true;
    // A drag replaces a pick. If a song was picked, GDragIndex still names it, so that song is the
    // one dragged.
    GPicking = false;
    w.StringGrid1->viewport()->setCursor(Qt::DragMoveCursor);
    GDropIndex = SongIndexAtPoint(SongGridGeometry(w), x, y, songCount(), true);
    repaint(w);
  } else if (!(e->buttons() & Qt::LeftButton) && !GPicking) {
    GDragging = false;
    GDragIndex = GDropIndex = -1;
    defaultCursor(w);
    freeGhost(w);
  }
  if (GDragging && w.GDragGhost) {
    // The event's position is relative to the viewport, but the ghost is placed in window
    // coordinates; the offset keeps it beside the pointer.
    w.GDragGhost->move(w.StringGrid1->viewport()->mapTo(&w, QPoint(int(x) + 16, int(y) + 10)));
    w.GDragGhost->show();
    w.GDragGhost->raise();
  }
  return GDragging;  // while dragging the grid's own selection stays where it is
}

// A right release cancels a drag; any other release commits it when source and target are
// different songs, else just cleans up.
void mouseUp(TwMainW& w, QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    // The popup menu opened by the right button offers Release, which still needs the pick and its
    // index.
    if (GPicking) return;
    GDragIndex = GDropIndex = -1;
    GDragging = false;
    defaultCursor(w);
    freeGhost(w);
    repaint(w);
    return;
  }
  if (GDragging && GDragIndex >= 0 && GDropIndex >= 0 && GDragIndex != GDropIndex) {
    // endDrag is passed on instead of called here, because a question may have to be answered
    // before the move is done.
    RequestSonglistMove(w, GDragIndex, GDropIndex, &endDrag);
    return;
  }
  endDrag(w);
}

// Multi-column layout: the wheel pages one column; the selection follows its song or disappears.
void mouseWheel(TwMainW& w, QWheelEvent* e) {
  // Moving the current cell below fires currentCellChanged; the lock stops UpdateSlistOld from
  // saving the paged position over the selected song's.
  GridSelectLock = true;
  const int delta = e->angleDelta().y();
  // Paging stops when the last column is in view: with 10 columns in all and 4 shown,
  // GridFirstColumn goes no higher than 6.
  if (delta <= 0 && GridFirstColumn + SONGLIST_COLS < GridColumnTotal) ++GridFirstColumn;
  else if (delta > 0 && GridFirstColumn > 0) --GridFirstColumn;
  // Turns the saved absolute column into a shown one: column 5 with first column 3 is cell column
  // 2; with first column 6 it is -1, out of view, so the selection is cleared.
  const int visible = GridSelColumn - GridFirstColumn;
  if (visible >= 0 && visible < SONGLIST_COLS) {
    w.StringGrid1->setCurrentCell(GridSelRow, visible);
  } else {
    w.StringGrid1->setCurrentCell(-1, 0);
    w.StringGrid1->clearSelection();
  }
  const int row = w.StringGrid1->currentRow();
  // The row is -1 when the selection has just been cleared, and then there is nothing to scroll
  // to.
  if (row >= 0 && row < w.StringGrid1->rowCount())
    w.StringGrid1->scrollTo(w.StringGrid1->model()->index(row, w.StringGrid1->currentColumn()));
  repaint(w);
  GridSelectLock = false;
}

// Installed on the viewport, where a scroll area receives its pointer events. Presses and releases
// are handled and then passed on, so that the grid still selects cells and reports double clicks.
class SongGridEvents : public QObject {
public:
  // The window's WindowFilters object is the parent and therefore deletes this filter.
  explicit SongGridEvents(TwMainW& w) : QObject(w.WindowFilters), w_(w) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: mouseDown(w_, static_cast<QMouseEvent*>(event)); break;
      case QEvent::MouseMove: return mouseMove(w_, static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonRelease: mouseUp(w_, static_cast<QMouseEvent*>(event)); break;
      case QEvent::Wheel:
        // In the one-column layout the grid scrolls by itself, so the wheel is left to it.
        if (!SONGLIST_BOTTOM) break;
        mouseWheel(w_, static_cast<QWheelEvent*>(event));
        return true;
      case QEvent::Gesture: {
        auto* g = static_cast<QGestureEvent*>(event);
        if (QGesture* tap = g->gesture(Qt::TapAndHoldGesture)) {
          LogInt(QStringLiteral("StringGridGesture"), int(Qt::TapAndHoldGesture));
          // The gesture reports several states; booking only on the finished one books once per
          // long tap.
          if (tap->state() == Qt::GestureFinished) StringGrid1LongTap(w_);
          return true;
        }
        break;
      }
      default: break;
    }
    return false;
  }

private:
  TwMainW& w_;
};

}  // namespace

// Collected afresh on each call from the widgets and the globals, so hit tests and painting follow
// the current layout.
TSongGridGeometry SongGridGeometry(TwMainW& w) {
  TSongGridGeometry g;
  g.multiColumn = SONGLIST_BOTTOM;
  g.rows = SONGLIST_ROWS;
  g.rowHeight = std::max(1, w.StringGrid1->verticalHeader()->defaultSectionSize());
  // Column 0 stands for all of them: BuildPlaylistGrid gives the columns of a page the same width.
  g.pageColumnWidth = w.StringGrid1->columnCount() > 0 ? w.StringGrid1->columnWidth(0) : 0;
  // rowAt gives -1 when no row lies at the top, as in an empty grid; row 0 is used then.
  g.topRow = std::max(0, w.StringGrid1->rowAt(0));
  g.firstColumn = GridFirstColumn;
  g.columnTotal = GridColumnTotal;
  return g;
}

// To be called once per window: a second call would add another event filter and a second set of
// connections, and each click would act twice.
void ConnectSongGrid(TwMainW& w) {
  QTableWidget* grid = w.StringGrid1;
  grid->setItemDelegate(new TSongGridDelegate(w, grid));
  grid->viewport()->installEventFilter(new SongGridEvents(w));
  // Qt sends gesture events only to widgets that have asked for that gesture.
  grid->viewport()->grabGesture(Qt::TapAndHoldGesture);
  QObject::connect(grid, &QTableWidget::cellDoubleClicked, &w, [&w](int, int) { StringGrid1CellDblClick(w); });
  QObject::connect(grid, &QTableWidget::currentCellChanged, &w, [&w](int, int, int, int) { UpdateSlistOld(w); });
  // The menu's texts and enabled items depend on the current song and the pick, so they are
  // refreshed just before it opens.
  QObject::connect(grid, &QWidget::customContextMenuRequested, &w, [&w](const QPoint& at) {
    PopupMenuSongListPopup(w);
    w.PopupMenuSongList->popup(w.StringGrid1->viewport()->mapToGlobal(at));
  });
  QObject::connect(w.MenuPick, &QAction::triggered, &w, [&w] { MenuPickClick(w); });
  QObject::connect(w.MenuRelease, &QAction::triggered, &w, [&w] { MenuReleaseClick(w); });
  QObject::connect(w.ButtonMoveUp, &QPushButton::clicked, &w, [&w] { ButtonMoveUpClick(w); });
  QObject::connect(w.ButtonMoveDown, &QPushButton::clicked, &w, [&w] { ButtonMoveDownClick(w); });
  ApplySongListSize(w);
}

void UpdateSlistOld(TwMainW& w) {
  const int row = w.StringGrid1->currentRow();
  // With no current cell the last saved place is kept, so that a rebuilt grid can return to it.
  if (row == -1 || GridSelectLock) return;
  const int column = std::max(0, w.StringGrid1->currentColumn());
  GridSelRow = row;
  // Stored as a column of the whole list: cell column 2 with first column 3 is saved as 5.
  GridSelColumn = column + GridFirstColumn;
  GridSelVisibleColumn = column;
}

void ApplySongListSize(TwMainW& w) {
  int rowHeight = 0, fontSize = 0, width = 0;
  // A size without a preset changes nothing, and the previous values stay in force.
  if (!SongListSizeValues(int(SONGLIST_SIZE), rowHeight, fontSize, width)) return;
  // Lowered first, so that the header's own minimum does not hold back a small preset height.
  w.StringGrid1->verticalHeader()->setMinimumSectionSize(1);
  w.StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  GridFontSize = fontSize;
  SongGridWidth = width;
}

namespace {

// The bar under the grid: one row across the window at the bottom; at the left, in the grid's width,
// the caption, the tools and the search choices in rows of their own, so that none is cut.
void arrangeStatusBar(TwMainW& w, bool oneColumn) {
  QWidget* bar = w.SongListStatusBar;
  const QVariant arranged = bar->property("oneColumn");
  // The property records the arrangement in place. It is invalid before the first call, so the
  // first call goes on to build one.
  if (arranged.isValid() && arranged.toBool() == oneColumn) return;
  // A widget can have only one layout, so the old one must go before the new one is made.
  delete bar->layout();  // the widgets stay on the bar
  bar->setProperty("oneColumn", oneColumn);
  if (!oneColumn) {
    auto* row = new QHBoxLayout(bar);
    for (QWidget* c : std::initializer_list<QWidget*>{w.LabelSongListInfo, w.ButtonAddF10, w.ButtonDelF10,
                                                      w.ButtonClearF10, w.ButtonSlistInfo, w.CheckAllSonglist,
                                                      w.CheckSearchEx, w.ButtonDelSong, w.KaraokePanel->ButtonBook,
                                                      w.ButtonSlClose2})
      row->addWidget(c, c == w.LabelSongListInfo ? 1 : 0);
  } else {
    auto* rows = new QGridLayout(bar);
    rows->addWidget(w.LabelSongListInfo, 0, 0, 1, 3);
    rows->addWidget(w.ButtonAddF10, 1, 0);
    rows->addWidget(w.ButtonDelF10, 1, 1);
    rows->addWidget(w.ButtonClearF10, 1, 2);
    rows->addWidget(w.ButtonSlistInfo, 2, 0);
    rows->addWidget(w.ButtonDelSong, 2, 1);
    rows->addWidget(w.ButtonSlClose2, 2, 2);
    rows->addWidget(w.KaraokePanel->ButtonBook, 1, 3);
    rows->addWidget(w.CheckAllSonglist, 3, 0, 1, 3);
    rows->addWidget(w.CheckSearchEx, 4, 0, 1, 3);
  }
  bar->updateGeometry();  // the panel measures the bar's new rows, not the sizes it kept
}

}  // namespace

void SetSongListPosition(TwMainW& w) {
  auto* root = qobject_cast<QBoxLayout*>(w.PanelBackGround->layout());
  auto* body = w.PanelBackGround->findChild<QBoxLayout*>(QStringLiteral("LayoutBody"));
  // Both layouts are looked up before anything is removed, so the panel is never left without a
  // place.
  if (!root || !body) return;
  // Must come before the width is measured below, because the bar's arrangement affects the
  // panel's minimum width.
  arrangeStatusBar(w, !SONGLIST_BOTTOM);
  // Taken out of both layouts because the current one is not recorded; removing it from a layout
  // that does not hold it does nothing.
  root->removeWidget(w.PanelSongList);
  body->removeWidget(w.PanelSongList);
  if (SONGLIST_BOTTOM) {
    // Lifts the fixed width that docking at the left may have set.
    w.PanelSongList->setMinimumWidth(0);
    w.PanelSongList->setMaximumWidth(QWIDGETSIZE_MAX);
    root->insertWidget(root->indexOf(w.PanelPreascolto), w.PanelSongList);
  } else {
    body->insertWidget(0, w.PanelSongList, FULLSCREEN_SONGLIST ? 1 : 0);
    if (!FULLSCREEN_SONGLIST) {
      // The preset's width, or more when the bars under and over the grid need it.
      w.PanelSongList->setMinimumWidth(0);
      w.PanelSongList->setMaximumWidth(QWIDGETSIZE_MAX);
      // With a preset of 300 and bars that need 340, the panel becomes 340 wide.
      w.PanelSongList->setFixedWidth(std::max(SongGridWidth, w.PanelSongList->minimumSizeHint().width()));
    }
  }
}

// Rebuilds rows and columns and selects the given cell, or the first one if it does not fit. The
// position comes in by value, so selection signals fired during the rebuild cannot change it.
void BuildPlaylistGrid(TwMainW& w, int selColumn, int selRow, int selVisibleColumn) {
  QTableWidget* grid = w.StringGrid1;
  const int rows = std::max(1, int(SONGLIST_ROWS));
  // Rounds up: 45 songs in 20 rows give (45 + 19) / 20 = 3 columns, and an empty list gives 0.
  GridColumnTotal = (songCount() + rows - 1) / rows;
  grid->setColumnCount(0);
  if (SONGLIST_BOTTOM) {
    // Puts the saved column back where it was on screen: column 5 shown as 2 makes 3 the first. It
    // has to be set before setCurrentCell, whose signal makes UpdateSlistOld add it to the cell's
    // column.
    GridFirstColumn = std::max(0, selColumn - selVisibleColumn);
    const int cols = std::max(1, int(SONGLIST_COLS));
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setRowCount(rows);
    grid->setColumnCount(cols);
    for (int c = 0; c < cols; ++c) grid->setColumnWidth(c, w.PanelBackGround->width() / cols);
    grid->setFixedHeight((grid->verticalHeader()->defaultSectionSize() + 2) * rows);
    const bool valid = selRow >= 0 && selRow < rows && selVisibleColumn >= 0 && selVisibleColumn < cols;
    grid->setCurrentCell(valid ? selRow : 0, valid ? selVisibleColumn : 0);
  } else {
    GridFirstColumn = 0;
    // Undoes the fixed height of the multi-column layout.
    grid->setMinimumHeight(0);
    grid->setMaximumHeight(QWIDGETSIZE_MAX);
    grid->setColumnCount(1);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setRowCount(songCount() + 1);  // the closing row
    // The closing row counts as valid, so a selection there is kept.
    const bool valid = selRow >= 0 && selRow < grid->rowCount();
    grid->setCurrentCell(valid ? selRow : 0, 0);
  }
  if (grid->currentRow() >= 0) grid->scrollTo(grid->model()->index(grid->currentRow(), grid->currentColumn()));
  repaint(w);
}

// Keeps the song by its index, because its row and column change with the layout: in pages of 20
// rows song 25 is at column 1, row 5, in one column at row 25.
void RelayoutSongGrid(TwMainW& w) {
  const int index = GetCurrentSongIndex();  // read in the layout the grid still has
  SetSongListPosition(w);
  BuildPlaylistGrid(w, 0, 0, 0);
  if (index >= 0) MoveGridSelection(index, true);
}

// Sets the tools and texts first, then docks the panel, then fills the grid: docking measures the
// bars, and the grid's rows depend on the layout.
void ShowSongListView(TwMainW& w, const TSongListView& view) {
  w.StatusBar1->setVisible(true);
  w.SongListStatusBar->show();
  w.SongListStatusBarF10->setVisible(view.f10Tools);
  w.ButtonAddF10->setVisible(view.addF10Button);
  for (QWidget* b : {static_cast<QWidget*>(w.ButtonDelF10), static_cast<QWidget*>(w.ButtonClearF10),
                     static_cast<QWidget*>(w.ButtonMoveUp), static_cast<QWidget*>(w.ButtonMoveDown)})
    b->setVisible(view.f10Tools);
  if (view.f10Tools) w.EditF10Name->setText(view.f10Name);
  w.CheckAllSonglist->setVisible(view.searchChecks);
  w.CheckSearchEx->setVisible(view.searchChecks);
  if (view.searchChecks) {
    // The view can tick this box but not untick it, while CheckSearchEx follows the view both
    // ways.
    if (view.tickCheckAll) w.CheckAllSonglist->setChecked(true);
    w.CheckSearchEx->setChecked(view.checkSearchEx);
  }
  w.ButtonDelSong->setVisible(view.deleteSongButton);
  w.LabelSongListInfo->setText(view.info);
  SetSongListPosition(w);
  // The platform player's picture would stay on top of the list that fills the window.
  if (FULLSCREEN_SONGLIST && VIDEO_LEGACY_MODE)
    if (QWidget* video = media::LegacyPlayerControlMain()) video->hide();
  BuildPlaylistGrid(w, GridSelColumn, GridSelRow, GridSelVisibleColumn);
  w.SongListSearchBar->show();
  if (LettersPanelShown) w.SongSearch->ShowLettersPanel();
  w.PanelSongList->show();
  w.StringGrid1->setFocus();
}

// Both indexes must name songs of the open list, so the closing row is refused as a target. Lists
// other than F10 and slots 0 to 39 are reordered in memory only.
void PerformSonglistMove(TwMainW& w, int fromIndex, int toIndex) {
  if (!isSong(fromIndex) || !isSong(toIndex) || fromIndex == toIndex) return;
  if (!listShowsWholeSlot()) {
    w.Warning(QStringLiteral("Clear the search to move songs in this list"));
    return;
  }
  MoveSongRecord(CurrentListSongs, fromIndex, toIndex);
  if (CurrentSonglist == SlotF10List) {
    // The F10 list is its file: the database's list 10 is another list and keeps its order.
    F10List.resize(CurrentListSongs.size());
    // Copied again from the reordered list, so the F10 list has the same order before it is saved.
    for (std::size_t i = 0; i < CurrentListSongs.size(); ++i)
      F10List[i] = Tf10list{CurrentListSongs[i].Filename, CurrentListSongs[i].ID};
    Read_SongListItems(QString(), QString(), false);
    F10ListChanged = true;
    SaveF10List(F10ListFilePath);
  } else if (CurrentSonglist >= 0 && CurrentSonglist < 40) {
    // A failed save is logged, and the grid keeps showing the new order.
    if (!SaveSongOrder(CurrentSonglist, fromIndex, toIndex))
      LogTag(QStringLiteral("PerformSonglistMove"), SongStore ? SongStore->LastError() : QStringLiteral("no song store"));
  }
  // The selection follows the moved song to its new index.
  if (GetCurrentSongIndex() != toIndex) MoveGridSelection(toIndex, false);
  repaint(w);
}

// Moves at once when no question is needed; otherwise returns immediately and the move waits for
// the answer. Callers must therefore put their cleanup in `done` and not after the call.
void RequestSonglistMove(TwMainW& w, int fromIndex, int toIndex, void (*done)(TwMainW&)) {
  const int slot = CurrentSonglist;
  if (!SonglistNeedsCustomOrder(slot)) {
    PerformSonglistMove(w, fromIndex, toIndex);
    if (done) done(w);
    return;
  }
  const QString text = Messages[259].isEmpty()
                           ? QStringLiteral("Do you want to enable custom order for this list? This will replace the "
                                            "current sort order.")
                           : Messages[259];
  // Becomes null if the window is destroyed while the question is open; the answer is then
  // ignored.
  QPointer<TwMainW> window(&w);
  AskYesNoLater(&w, text, [window, slot, fromIndex, toIndex, done](bool yes) {
    if (!window) return;
    // The indexes name songs of the list that was open when the question was asked.
    if (yes && CurrentSonglist == slot) {
      SetSonglistCustomOrder(slot);
      PerformSonglistMove(*window, fromIndex, toIndex);
    }
    // Also runs after a "no" or a changed slot, so the drag or pick that asked is ended in every
    // case where the window still exists.
    if (done) done(*window);
  });
}

void StringGrid1CellDblClick(TwMainW& w) {
  LogMsg(QStringLiteral("On cell doubleclick"));
  GPicking = false;
  // The clicks of a double click also pass through mouseDown and mouseUp; what they left of a drag
  // or pick is dropped before playing.
  ResetSongGridDrag(w);
  const int index = GetCurrentSongIndex();
  // The index serves only as a check here; it is not passed on to PlaySongAt.
  if (index < 0 || index >= songCount()) return;  // the closing row, or nothing selected
  RESET_INTERFACE(w, 0);
  stop();
  PlaySongAt(0, QString());
}

void StringGrid1LongTap(TwMainW& w) {
  // The press also releases as a click on "Song Lists": only a booking swallows that click.
  if (Panels().ButtonBookClick()) w.StopGesture = true;
}

void ButtonMoveDownClick(TwMainW& w) {
  const int r = GetCurrentSongIndex();  // the song under the cursor, in either layout
  // The last song has nowhere to go: in a list of 10, index 9 stops here. In an empty list the
  // limit is -1, so everything stops.
  if (r < 0 || r >= songCount() - 1) return;
  // F10 moves go straight to the move routine, without the custom-order question.
  if (CurrentSonglist == SlotF10List) {
    PerformSonglistMove(w, r, r + 1);
  } else {
    RequestSonglistMove(w, r, r + 1);
  }
}

void ButtonMoveUpClick(TwMainW& w) {
  const int r = GetCurrentSongIndex();
  // Covers both no selection (-1) and the first song.
  if (r <= 0 || r >= songCount()) return;
  if (CurrentSonglist == SlotF10List) {
    PerformSonglistMove(w, r, r - 1);
  } else {
    RequestSonglistMove(w, r, r - 1);
  }
}

void PopupMenuSongListPopup(TwMainW& w) {
  w.MenuCellEdit->setVisible(false);
  const int index = GetCurrentSongIndex();
  const QString pick = Messages[257].isEmpty() ? QStringLiteral("Pick") : Messages[257];
  const QString release = Messages[258].isEmpty() ? QStringLiteral("Release") : Messages[258];
  // On the closing row or with nothing selected the title is left empty.
  w.MenuPick->setText(pick + QStringLiteral(": ") + (isSong(index) ? CurrentListSongs[std::size_t(index)].Title : QString()));
  w.MenuRelease->setText(GPicking && isSong(GDragIndex)
                             ? release + QStringLiteral(": ") + CurrentListSongs[std::size_t(GDragIndex)].Title
                             : release);
  // Pick and Release exclude each other: only one song can be picked at a time.
  w.MenuPick->setEnabled(!GPicking);
  w.MenuRelease->setEnabled(GPicking);
}

// Stores the song in GDragIndex, the same variable a drag uses, and sets GPicking only once the
// index is known to be a song.
void MenuPickClick(TwMainW& w) {
  LogTag(QStringLiteral("menuPickClick"), QStringLiteral("chiamato"));
  GDragIndex = GetCurrentSongIndex();
  LogInt(QStringLiteral("GDragIndex dopo pick"), GDragIndex);
  if (!isSong(GDragIndex)) {
    GDragIndex = -1;
    return;
  }
  GPicking = true;
  LogTag(QStringLiteral("GPicking"), QStringLiteral("impostato a true"));
  repaint(w);
}

void MenuReleaseClick(TwMainW& w) {
  LogTag(QStringLiteral("menuReleaseClick"), QStringLiteral("chiamato"));
  LogInt(QStringLiteral("GDragIndex prima"), GDragIndex);
  LogBool(QStringLiteral("GPicking prima"), GPicking);
  GDropIndex = GetCurrentSongIndex();
  LogInt(QStringLiteral("GDropIndex"), GDropIndex);
  // Releasing on the picked song itself or on the closing row moves nothing and just ends the
  // pick.
  if (GPicking && isSong(GDragIndex) && isSong(GDropIndex) && GDragIndex != GDropIndex) {
    RequestSonglistMove(w, GDragIndex, GDropIndex, &endRelease);
    return;
  }
  endRelease(w);
}

// Unlike endDrag, this drops a pick as well and does not repaint the grid.
void ResetSongGridDrag(TwMainW& w) {
  GDragging = false;
  GDragIndex = GDropIndex = -1;
  GPicking = false;
  defaultCursor(w);
  freeGhost(w);
}

}  // namespace zv
