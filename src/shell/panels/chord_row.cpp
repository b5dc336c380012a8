#include "shell/panels/chord_row.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>

namespace zv {

namespace {

// What changes the row's look: its font, colours, style or state, and the pointer over a box (it
// lights the box up).
bool ChangesLook(QEvent::Type type) {
  switch (type) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
      return true;
    default:
      return false;
  }
}

}  // namespace

// What the row showed when frozen, over the band of the row's parent that the row lies in (the whole
// width: a row slid left shows in its parent's margin as it would if it moved). Not opaque: what lies
// behind the row is painted under it as usual; the row itself paints nothing meanwhile.
class TChordRow::TPicture : public QWidget {
public:
  explicit TPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks and hovering reach the boxes
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  QPixmap shown;
  int left = 0;  // where the row's own left edge lies in this band
  int dx = 0;

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(left + dx, 0, shown); }
};

TChordRow::TChordRow(QWidget* parent) : QListWidget(parent), picture_(new TPicture(this)) {
  SetOwnBackground(true);
  // Any change of the boxes shows at once, frozen or not: a stale picture is never left on screen.
  QAbstractItemModel* boxes = model();
  connect(boxes, &QAbstractItemModel::dataChanged, this, &TChordRow::Thaw);
  connect(boxes, &QAbstractItemModel::layoutChanged, this, &TChordRow::Thaw);
  connect(boxes, &QAbstractItemModel::rowsInserted, this, &TChordRow::Thaw);
  connect(boxes, &QAbstractItemModel::rowsRemoved, this, &TChordRow::Thaw);
  connect(boxes, &QAbstractItemModel::modelReset, this, &TChordRow::Thaw);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TChordRow::Thaw);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TChordRow::Thaw);
}

TChordRow::~TChordRow() {
  // The list's model and selection go with the list's own parts, after this row's part: what they say on
  // the way out must not reach a row that is gone.
  disconnect(model(), nullptr, this, nullptr);
  disconnect(selectionModel(), nullptr, this, nullptr);
  if (picture_ && picture_->parent() != this) delete picture_;  // in the parent's band: it goes with the row
}

void TChordRow::Freeze() {
  Thaw();
  if (!isVisible() || !picture_) return;
  picture_->shown = grab();
  picture_->dx = 0;
  // In its parent's band where it has one; on its own, over itself.
  QWidget* band = parentWidget() ? parentWidget() : this;
  if (picture_->parentWidget() != band) picture_->setParent(band);
  if (band == this) {
    picture_->left = 0;
    picture_->setGeometry(rect());
  } else {
    picture_->left = x();
    picture_->setGeometry(0, y(), band->width(), height());
  }
  SetOwnBackground(false);
  picture_->raise();
  picture_->show();
}

void TChordRow::SlideTo(int dx) {
  if (!Frozen() || dx == picture_->dx) return;
  picture_->dx = dx;
  picture_->repaint();
}

void TChordRow::Thaw() {
  if (!Frozen()) return;
  picture_->hide();
  picture_->shown = QPixmap();
  SetOwnBackground(true);
}

bool TChordRow::Frozen() const { return picture_ && !picture_->isHidden(); }

// The row covers itself whole while it shows its boxes: saying so keeps the panels under it from being
// drawn with each of its repaints. While frozen it is see-through, so that the band behind it shows
// where the picture has slid away.
void TChordRow::SetOwnBackground(bool on) {
  setAutoFillBackground(on);
  viewport()->setAutoFillBackground(on);
}

bool TChordRow::event(QEvent* event) {
  if (event->type() == QEvent::Paint && Frozen()) return true;  // its frame is in the picture
  return QListWidget::event(event);
}

void TChordRow::moveEvent(QMoveEvent* event) {
  Thaw();  // the picture stands where the row stood
  QListWidget::moveEvent(event);
}

void TChordRow::hideEvent(QHideEvent* event) {
  Thaw();  // shown again, the row shows what it holds then
  QListWidget::hideEvent(event);
}

void TChordRow::resizeEvent(QResizeEvent* event) {
  Thaw();
  QListWidget::resizeEvent(event);
}

void TChordRow::changeEvent(QEvent* event) {
  if (ChangesLook(event->type())) Thaw();
  QListWidget::changeEvent(event);
}

bool TChordRow::viewportEvent(QEvent* event) {
  if (ChangesLook(event->type())) Thaw();
  if (event->type() == QEvent::Paint && Frozen()) return true;  // the picture shows the boxes
  return QListWidget::viewportEvent(event);
}

}  // namespace zv
