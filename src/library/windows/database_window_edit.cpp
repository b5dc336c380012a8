// Editing in the database window: the in-place pick lists, the media column, the popup menu, the toolbar
// lock while a row is edited, and the window's keys.
#include "library/windows/database_window.h"

#include "library/database/data_module.h"
#include "library/songs/songlist_store.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace zv {

namespace {

// Only songs of these kinds can have their MEDIA1 cell filled or emptied from the grid and the
// popup menu. The match is exact and case-sensitive.
bool mediaKind(const QString& mime) {
  static const QStringList kinds = {"MID", "KAR", "MP3", "CDG", "WAV", "VID", "ZIP", "ZMT"};
  return kinds.contains(mime);
}

}  // namespace

// Gives -1 when the grid has no current cell, which callers have to test before using it as a row.
int TFormDB::CurrentRow() const { return GridDB->currentIndex().isValid() ? GridDB->currentIndex().row() : -1; }
int TFormDB::CurrentColumn() const {
  return GridDB->currentIndex().isValid() ? GridDB->currentIndex().column() : -1;
}
QString TFormDB::CurrentMember() const {
  const int col = CurrentColumn();
  if (col < 0) return {};
  // Goes from the column's header caption to its member name. Without a current cell the result is
  // empty and so matches none of the member comparisons.
  return GetColumnMember(songs_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString());
}

void TFormDB::BindSourceDB1SubDataSourceStateChange(bool editing) { SetEditLock(editing); }

// Follows the view's edit state, so the buttons come back when the edit ends, whether it was
// posted or cancelled.
void TFormDB::SetEditLock(bool editing) {
  for (QToolButton* b : {SpeedFilterOn, SpeedRemoveFilter, SpeedSearch, SpeedDeleteSongs, SpeedCopySongslist,
                         SpeedCustomizeGrid, SpeedSonglistEditor, SpeedFontDec, SpeedFontInc, SpeedSelectAll,
                         SpeedOrphans})
    b->setEnabled(!editing);
}

// Also serves Return and the popup menu, which pass the current cell; the test for negative values
// covers the case of no current cell. While songs are being marked it does nothing.
void TFormDB::GridDBCellDblClick(int column, int row) {
  if (FInSelecting || row < 0 || column < 0) return;
  const QString member = GetColumnMember(songs_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
  const QRect cell = GridDB->visualRect(songs_->index(row, column));
  if (member == u"MEDIA1") {
    if (mediaKind(songs_->Field(row, "MIME").toString())) {
      if (!songs_->Field(row, "MEDIA1").toString().isEmpty()) QueryDeleteMedia();
      else Item1_InsertMediaClick();
    }
  }
  if (member == u"SONGLIST") {
    // While the flag is set, ChangeSonglist returns at once, so showing the row's present list
    // can't be taken for a choice.
    FInUpdateSonglist = true;
    ComboInPlaceSonglist->setGeometry(cell);
    ComboInPlaceSonglist->show();
    // Relies on the list holding IDs in order from 1: ID 3 selects index 2, and ID 0 gives -1, no
    // selection. ChangeSonglist reads the ID from the item's data instead.
    ComboInPlaceSonglist->setCurrentIndex(songs_->Field(row, "ID_SONGLIST").toInt() - 1);
    ComboInPlaceSonglist->showPopup();
    FInUpdateSonglist = false;
  } else {
    ComboInPlaceSonglist->hide();
  }
  if (member == u"KARAOKE") {
    yesNoField_ = QStringLiteral("KARAOKE");
    ComboInPlaceYesNo->setGeometry(cell);
    ComboInPlaceYesNo->show();
    ComboInPlaceYesNo->setCurrentIndex(songs_->Field(row, "KARAOKE").toString() == u"Y" ? 0 : 1);
    ComboInPlaceYesNo->showPopup();
  } else {
    ComboInPlaceYesNo->hide();
  }
}

void TFormDB::ChangeSonglist() {
  const int row = CurrentRow();
  if (FInUpdateSonglist || ComboInPlaceSonglist->currentIndex() < 0 || row < 0) return;
  const int id = ComboInPlaceSonglist->currentData().toInt();
  // Picking the list the song already has writes nothing, so it doesn't put the row into edit.
  if (id == songs_->Field(row, "ID_SONGLIST").toInt() || !DMMain) return;
  const TZonvaleSonglist list = TZonvaleSonglists(*DMMain).Load(id);
  if (list.ID < 0) return;
  // Name and ID are written together, because the row stores both and they must name the same
  // songlist.
  songs_->SetField(row, QStringLiteral("SONGLIST"), list.Name);
  songs_->SetField(row, QStringLiteral("ID_SONGLIST"), id);
}

void TFormDB::ChangeYesNo() {
  const int row = CurrentRow();
  if (ComboInPlaceYesNo->currentIndex() < 0 || row < 0) return;
  songs_->SetField(row, yesNoField_,
                   ComboInPlaceYesNo->currentData().toInt() == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
}

void TFormDB::Item1_InsertMediaClick() {
  const int id = songs_->IdAt(CurrentRow());
  if (id < 0) return;
  // Cleared first, so that an empty path afterwards means nothing was picked and the field is left
  // alone.
  PickedFilePath.clear();
  BrowserMode = BMT_ExtraFile;
  Shell().ShowFileBrowserModal(BMT_ExtraFile, this, [this, id] {
    // The song is remembered by ID and its row looked up again, since rows may have moved or gone
    // by the time the browser answers.
    const int row = songs_->RowOfId(id);
    if (row >= 0 && !PickedFilePath.isEmpty()) songs_->SetField(row, QStringLiteral("MEDIA1"), PickedFilePath);
  });
}

void TFormDB::Item2_DeleteMediaClick() { QueryDeleteMedia(); }

void TFormDB::QueryDeleteMedia() {
  const int id = songs_->IdAt(CurrentRow());
  if (id < 0 || songs_->Field(CurrentRow(), "MEDIA1").toString().isEmpty()) return;
  // The answer comes later, so here too the ID is captured and the row found again before the
  // field is emptied.
  AskYesNoLater(this, tr("Empty Media?"), [this, id](bool yes) {
    const int row = songs_->RowOfId(id);
    if (yes && row >= 0) songs_->SetField(row, QStringLiteral("MEDIA1"), QString());
  });
}

// Called just before the menu opens. Everything is disabled first and then enabled for the current
// cell, so nothing carries over from the last time.
void TFormDB::DBPopupMenuPopup() {
  for (QAction* a : {Item1_InsertMedia, Item2_DeleteMedia, Item3_MoveSonglist}) a->setEnabled(false);
  Item3_MoveSonglist->setText(FInSelecting ? tr("Copy/Move Songlist") : tr("Move Songlist"));
  const QString member = CurrentMember();
  const bool media = member == u"MEDIA1" && mediaKind(songs_->Field(CurrentRow(), "MIME").toString());
  Item1_InsertMedia->setEnabled(media);
  Item2_DeleteMedia->setEnabled(media);
  Item3_MoveSonglist->setEnabled(member == u"SONGLIST" || FInSelecting);
}

void TFormDB::Item3_MoveSonglistClick() {
  if (FInSelecting) {
    OpenCopyMoveWindow();
    return;
  }
  GridDBCellDblClick(CurrentColumn(), CurrentRow());
  ComboInPlaceSonglist->setFocus();
}

// Returns true to keep the key from the grid and false to let it continue. Some keys act and still
// return false.
bool TFormDB::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad flag is removed because the tests below compare modifiers exactly; otherwise Ctrl
  // with the keypad's plus would not count as Ctrl.
  modifiers &= ~Qt::KeypadModifier;
  const bool ctrl = modifiers == Qt::ControlModifier;
  const bool ctrlAlt = modifiers == (Qt::ControlModifier | Qt::AltModifier);
  const QString member = CurrentMember();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!FInSelecting) {
        GridDBCellDblClick(CurrentColumn(), CurrentRow());
        if (member == u"SONGLIST") ComboInPlaceSonglist->setFocus();
        else if (member == u"KARAOKE") ComboInPlaceYesNo->setFocus();
      }
      return true;
    case Qt::Key_Left: {
      int first = 0;
      while (first < songs_->columnCount() && GridDB->isColumnHidden(first)) ++first;
      // Consumes the key at the first visible column, so the grid doesn't handle it there. With
      // columns 0 and 1 hidden, Left is swallowed in column 2 and passed on from column 4. Right
      // mirrors this at the last visible column.
      return CurrentColumn() <= first;
    }
    case Qt::Key_Right: {
      int last = songs_->columnCount() - 1;
      while (last > 0 && GridDB->isColumnHidden(last)) --last;
      return CurrentColumn() >= last;
    }
    case Qt::Key_Minus:
      if (ctrl) SpeedFontDecClick();
      return false;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      if (ctrl) SpeedFontIncClick();
      return false;
    case Qt::Key_Delete:
      if (ctrl) OpenDeleteWindow();
      else if (member == u"MEDIA1") QueryDeleteMedia();
      return true;
    case Qt::Key_E:
      // Taken here so that the editor opens on the cell's text instead of starting with the letter.
      if (GridDB->currentIndex().isValid()) GridDB->edit(GridDB->currentIndex());
      return true;
    case Qt::Key_P:
      // Takes the normal close path through closeEvent, so a pending edit is still settled.
      if (ctrlAlt) close();
      return false;
    case Qt::Key_F3:
      PanelFilter->setVisible(!PanelFilter->isVisible());
      if (PanelFilter->isVisible()) EditTitle->setFocus();
      else GridDB->setFocus();
      return true;
    default:
      return false;
  }
}

void TFormDB::keyPressEvent(QKeyEvent* event) {
  // A key the grid left unused comes up to the window after the grid's filter already acted on it.
  if (event == gridKey_) {
    // Without this check a key that acts but returns false, such as Ctrl and plus, would change
    // the font size twice. The pointer is only compared, never followed.
    gridKey_ = nullptr;
    QWidget::keyPressEvent(event);
    return;
  }
  if (FormKeyDown(event->key(), event->modifiers())) event->accept();
  else QWidget::keyPressEvent(event);
}

bool TFormDB::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GridDB && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    // Keys typed into an open cell editor are the editor's.
    if (FormKeyDown(ke->key(), ke->modifiers())) return true;
    // Remembers the key that is now going on to the grid, so keyPressEvent can recognise it if the
    // grid passes it up.
    gridKey_ = ke;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zv
