// The file browser's actions on its rows: clicks, taps and the long tap, the selection mode and its
// marks, the popup menu, booking a file as the next song, adding files to the F10 list, and its keys.
#include "library/files/file_search.h"
#include "library/lists/f10_lists.h"
#include "library/lists/song_selection.h"
#include "media/browser/browser_grid.h"
#include "media/browser/browser_window.h"
#include "media/media_host.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/transport/transport.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace zv {
// Clicks, taps, double clicks, Enter and the menu's select item all end here. In selection mode
// the row's mark is flipped, otherwise the row is opened, unless BrowserShowing is set. A row of
// -1, as CurrentRow returns for none, is ignored.
void TFormBrowserIos::RowClicked(int Row) {
  if (busy() || Row < 0 || Row >= int(browserItem.size())) return;
  SetCurrentRow(Row);
  TbrowserElement& item = browserItem[std::size_t(Row)];
  if (BrowserSelectionMode) {
    // A folder's mark is cleared instead of flipped, so clicking cannot put a folder among the
    // files to import or add to F10.
    item.isSelected = item.isFolder ? false : !item.isSelected;
    RedrawControl();
  } else if (!BrowserShowing) {
    clickOn_StringList(Row);
  }
}

// Outside selection mode a single click opens nothing; that is left to the tap and the double
// click.
void TFormBrowserIos::StringGrid1CellClick(int Row) {
  if (busy()) return;
  if (BrowserSelectionModes(BrowserMode)) {
    ShowSelectionState();
    if (BrowserSelectionMode) RowClicked(Row);
  }
}

// In selection mode the mark is flipped by StringGrid1CellClick; acting on the tap as well would
// flip it back.
void TFormBrowserIos::StringGrid1Tap() {
  if (busy() || BrowserSelectionMode) return;
  LogInt(QStringLiteral("Tap string grid row"), CurrentRow());
  RowClicked(CurrentRow());
}

void TFormBrowserIos::StringGrid1CellDblClick(int Row) {
  if (!BrowserSelectionMode) RowClicked(Row);
}

// The long tap starts a fresh selection: older marks are dropped, the mode is switched on and the
// current row is marked if it is a file.
void TFormBrowserIos::StringGrid1Gesture() {
  if (busy() || !BrowserSelectionModes(BrowserMode)) return;
  BrowserToggleSelection(-1);
  BrowserSelectionMode = true;
  ShowSelectionState();
  // This only schedules the repaint, which runs after this method returns, so the mark set below
  // is already visible in it.
  RedrawControl();
  const int row = CurrentRow();
  if (row >= 0 && !browserItem[std::size_t(row)].isFolder) browserItem[std::size_t(row)].isSelected = true;
  // Taken as a click, the release would reach RowClicked in selection mode and remove the mark
  // just set.
  skipNextClick_ = true;  // the release that ends the hold is no click
}

// Leaving the mode drops the marks, since the import would otherwise still count them for its
// total.
void TFormBrowserIos::ButtonSelectionClick() {
  if (busy()) return;
  BrowserSelectionMode = !BrowserSelectionMode;
  if (!BrowserSelectionMode) BrowserToggleSelection(-1);
  ShowSelectionState();
  RedrawControl();
}

void TFormBrowserIos::ButtonSelectionPaint(QPainter& painter, const QRect& rect) const {
  const QRect face = rect.adjusted(2, 2, -2, -2);
  painter.fillRect(face, QColor::fromRgba(BrowserSelectionMode ? 0xFF8B0000 : 0xFF242424));
  painter.setFont(SelectionFont(painter.font()));
  painter.setPen(QColor::fromRgba(0xFFF0F8FF));
  painter.drawText(face, Qt::AlignCenter | Qt::TextWordWrap, SelectionCaption(BrowserSelectionMode));
}

QString TFormBrowserIos::SelectionCaption(bool on) {
  return on ? QStringLiteral("Selection Mode ON") : QStringLiteral("Selection Mode");
}

QFont TFormBrowserIos::SelectionFont(QFont font) {
  font.setPointSize(10);
  return font;
}

void TFormBrowserIos::PopupMenu1Popup() {
  const int row = CurrentRow();
  if (row >= 0) {
    const bool file = !browserItem[std::size_t(row)].isFolder;
    MenuItem4_Book->setEnabled(file);
    MenuItem5_Select->setEnabled(file);
  } else {
    MenuItem4_Book->setEnabled(false);
  }
  const int mode = BrowserMode;
  // This test comes after the one on the row, so these modes switch booking off even on a file.
  // The other branch leaves the booking item as the row decided.
  if (mode == BMT_PicFolder || mode == BMT_PicCustom || mode == BMT_ExtraFile || mode == BMT_ZmtCreation) {
    MenuItem1_SelAll->setEnabled(false);
    MenuItem2_SelNone->setEnabled(false);
    MenuItem4_Book->setEnabled(false);
  } else {
    MenuItem1_SelAll->setEnabled(true);
    MenuItem2_SelNone->setEnabled(true);
  }
}

// Marks every file and no folder. The view moves to the first file but the current row stays. If
// there are no files, the mode is switched off again after the message.
void TFormBrowserIos::MenuItem1_SelAllClick() {
  if (busy()) return;
  BrowserSelectionMode = true;
  int first = -1;
  for (std::size_t i = 0; i < browserItem.size(); ++i) {
    browserItem[i].isSelected = !browserItem[i].isFolder;
    if (first < 0 && !browserItem[i].isFolder) first = int(i);
  }
  if (first >= 0) {
    StringGrid1->scrollTo(StringGrid1->model()->index(first, 0), QAbstractItemView::PositionAtTop);
  } else {
    BrowserShowInfo(QStringLiteral("No compatible files in this folder"));
    BrowserSelectionMode = false;
  }
  if (BrowserSelectionModes(BrowserMode)) ShowSelectionState();
  RedrawControl();
  ButtonSelection->update();
}

void TFormBrowserIos::MenuItem2_SelNoneClick() {
  if (busy()) return;
  BrowserSelectionMode = false;
  BrowserToggleSelection(-1);
  if (BrowserSelectionModes(BrowserMode)) ShowSelectionState();
  RedrawControl();
  ButtonSelection->update();
}

void TFormBrowserIos::MenuItem5_SelectClick() { RowClicked(CurrentRow()); }

// A Row of -1 clears all marks, any other valid row has its mark flipped, and rows out of range
// are ignored. Folders are not excluded here; RowClicked does that for clicks.
void TFormBrowserIos::BrowserToggleSelection(int Row) {
  if (Row == -1) {
    for (TbrowserElement& item : browserItem) item.isSelected = false;
  } else if (Row >= 0 && Row < int(browserItem.size())) {
    browserItem[std::size_t(Row)].isSelected = !browserItem[std::size_t(Row)].isSelected;
  }
}

int TFormBrowserIos::BrowserCountSelected() const {
  return int(std::count_if(browserItem.begin(), browserItem.end(), [](const TbrowserElement& i) { return i.isSelected; }));
}

void TFormBrowserIos::BookSelectedSong() {
  const int row = CurrentRow();
  // The test for -1 has to stand before the look at browserItem, which would otherwise be indexed
  // out of range.
  if (busy() || row < 0 || browserItem[std::size_t(row)].isFolder) return;
  SelectSong(-1, browserItem[std::size_t(row)].filename);  // the caption of LabelNext comes with it
  if (BrowserMode != BMT_Play) close();
}

// Entries are the files' full paths, as the main window's own F10 button stores them: a path made
// relative to the Documents folder would name no file the list could find again.
void TFormBrowserIos::ButtonAddF10Click() {
  const int n = BrowserCountSelected();
  if (busy() || n == 0) return;
  // The paths are collected before the question and captured by value: the answer comes later, and
  // the rows may have changed by then.
  QStringList files;
  for (const TbrowserElement& item : browserItem)
    if (item.isSelected) files << item.filename;
  AskYesNoLater(this, Messages[130] + QStringLiteral("(") + QString::number(n) + QStringLiteral(")"),
                [this, files](bool yes) {
                  // A "no" keeps the marks, so the selection can still be changed or used. After a
                  // "yes" the list is saved once for all files, and the message appears from two
                  // files on.
                  if (!yes) return;
                  for (const QString& file : files) AddToF10List(file, true, 0);
                  SaveF10List(F10ListFilePath);
                  if (files.size() >= 2) BrowserShowInfo(QString::number(files.size()) + QStringLiteral(" files added to F10"));
                  BrowserToggleSelection(-1);
                  RedrawControl();
                });
}

// True means the key is used up; false lets the grid or dialog handle it as well. Keys without a
// modifier act on the current row or search by initial, those with Ctrl alone are commands, and
// other combinations are passed on.
bool TFormBrowserIos::FormKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Keypad keys carry a modifier of their own; without removing it, the keypad's Enter would not
  // count as an unmodified key.
  modifiers &= ~Qt::KeypadModifier;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (modifiers == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Space: BookSelectedSong(); return true;
      case Qt::Key_Backspace:
        // Backspace jumps to the search field just when it can take input; the field is disabled
        // while a search runs, and the key is then passed on.
        if (PanelTopSub->isVisible() && EditSearch->isVisible() && EditSearch->isEnabled() && !EditSearch->hasFocus()) {
          EditSearch->setFocus();
          return true;
        }
        return false;
      case Qt::Key_Return:
      case Qt::Key_Enter: RowClicked(CurrentRow()); return true;
      case Qt::Key_Escape:
        // Consumed: the dialog's own Escape would close the browser.
        stop();
        Shell().ResetInterface(true);
        return true;
      // Returning false lets the grid still do its own End movement.
      case Qt::Key_End: Host().RectangleNextClick(); return false;
      default: break;
    }
    // Space was handled above and never gets here. A letter typed with Shift has a modifier and
    // does not start this search either.
    if (text.size() == 1 && text.at(0).isPrint()) {
      QStringList titles;
      titles.reserve(qsizetype(browserItem.size()));
      for (const TbrowserElement& item : browserItem) titles << item.title;
      const int found = FindNextByInitial(text.at(0), CurrentRow(), titles);
      if (found >= 0) SetCurrentRow(found, true);
      RedrawControl();
      return true;
    }
    return false;
  }
  if (modifiers != Qt::ControlModifier) return false;
  if (key == Qt::Key_Backspace) {
    ButtonParentClick();
  } else if (enter) {
    Shell().NormalStart();
  } else if (key == Qt::Key_A) {
    MenuItem1_SelAllClick();
  } else if (key == Qt::Key_N) {
    MenuItem2_SelNoneClick();
  } else if (key == Qt::Key_H) {
    Host().CycleMixTypes(-1);
  } else if (key == Qt::Key_Q) {
    Host().CycleMixTypes(1);
    FadeOutAndNext();
  } else if (key == Qt::Key_Y) {
    const int mode = int(PLAYNEXT_MODE.load());
    // Modes 2, 3 and 4 are kept as they are; any other is changed first. The fade to the next song
    // follows in both cases.
    if (mode != 2 && mode != 3 && mode != 4) Host().CycleMixTypes(2);
    FadeOutAndNext();
  }
  return true;  // Ctrl alone with any other key: consumed without action
}

}  // namespace zv
