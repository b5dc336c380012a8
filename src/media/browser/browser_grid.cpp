/*
 * Shows the browser's items as a table that leaves most decisions to the form. The model supplies
 * titles from the form's item list, the delegate passes cell drawing to the form, and the grid
 * offers it keys and long presses. Row count and item list are separate, so the model must be
 * reset through SetRowCount when the number of rows changes.
 */
#include "media/browser/browser_grid.h"

#include "media/browser/browser_window.h"
#include "playback/gui/colour_contrast.h"

#include <QGestureEvent>
#include <QHeaderView>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTapAndHoldGesture>

namespace zv {
namespace {

class TBrowserCellPainter : public QStyledItemDelegate {
public:
  TBrowserCellPainter(TFormBrowserIos& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The view paints its cells with one painter, so pen, font or clip changes made by the form
    // must not reach the next cell.
    painter->save();
    form_.StringGrid1DrawColumnCell(*painter, option.rect, index.row());
    painter->restore();
  }

private:
  TFormBrowserIos& form_;
};

}  // namespace

QVariant TBrowserRows::data(const QModelIndex& index, int role) const {
  const auto row = std::size_t(index.row());
  // An invalid index has row -1, which becomes a huge unsigned value; it is rejected here before
  // the list is read, as is a row past its end.
  if (role != Qt::DisplayRole || !index.isValid() || row >= form_.browserItem.size()) return {};
  return form_.browserItem[row].title;
}

void TBrowserRows::SetRowCount(int rows) {
  // The count may change only between these two calls. The reset also makes attached views read
  // the titles again when the count is the same.
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

// The mark replaces the text colour and tints the background; the current row then changes the
// background only, so a marked current row shows both. Readability is settled last, against the
// final background.
TBrowserRowColours BrowserRowColours(const QColor& kind, bool marked, bool current) {
  QColor back = kBrowserGridBack, text = kind;
  if (marked) {
    back = Blend(back, QColor::fromRgba(0xFFFF0000), 0.25);
    text = QColor::fromRgba(0xFFFF0000);
  }
  if (current) back = Blend(back, QColor::fromRgba(0xFF808080), 0.2);
  return {ReadableOn(text, back), back};
}

TBrowserGrid::TBrowserGrid(TFormBrowserIos& form, QWidget* parent) : QTableView(parent), form_(form) {
  // setItemDelegate does not take ownership; the grid frees the painter as its parent.
  setItemDelegate(new TBrowserCellPainter(form, this));
  QPalette light = palette();
  light.setColor(QPalette::Base, kBrowserGridBack);
  light.setColor(QPalette::AlternateBase, kBrowserGridBack);
  light.setColor(QPalette::Text, Qt::black);
  setPalette(light);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Without this the style's own minimum would keep rows from being made lower.
  verticalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::NoSelection);  // the painter shows the current row and the marks
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setWordWrap(false);
  // Grabbed on the viewport, which is where a scroll area receives touches, so the gesture arrives
  // in viewportEvent.
  viewport()->grabGesture(Qt::TapAndHoldGesture);
}

// The form sees each key first; the table's own navigation gets only what the form does not use.
void TBrowserGrid::keyPressEvent(QKeyEvent* event) {
  if (form_.FormKeyDown(event->key(), event->modifiers(), event->text())) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

bool TBrowserGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // A release made from a touch is a tap: outside selection mode it acts on the row.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Set before the base class handles the release, so a click handler run from there reads the
    // value for this release. A mouse release sets it back to false.
    setProperty("touchRelease", mouse->device() && mouse->device()->type() == QInputDevice::DeviceType::TouchScreen);
  }
  if (event->type() == QEvent::Gesture) {
    auto* g = static_cast<QGestureEvent*>(event);
    if (QGesture* hold = g->gesture(Qt::TapAndHoldGesture)) {
      // The hold is accepted in every state, but the form is called only when it finishes, once
      // per hold.
      if (hold->state() == Qt::GestureFinished) form_.StringGrid1Gesture();
      g->accept(hold);
      return true;
    }
  }
  return QTableView::viewportEvent(event);
}

}  // namespace zv
