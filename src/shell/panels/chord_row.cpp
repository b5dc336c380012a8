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

// Covers the whole row with what it showed when frozen; being opaque, nothing under it is drawn.
class TChordRow::TPicture : public QWidget {
public:
  explicit TPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks and hovering reach the boxes
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  QPixmap shown;

protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, shown); }
};

TChordRow::TChordRow(QWidget* parent) : QListWidget(parent), picture_(new TPicture(this)) {
  // The row covers itself whole: saying so keeps the panels under it from being drawn with each step.
  setAutoFillBackground(true);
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
}

void TChordRow::Freeze() {
  Thaw();
  if (!isVisible()) return;
  picture_->shown = grab();
  picture_->setGeometry(rect());
  picture_->raise();
  picture_->show();
}

void TChordRow::Thaw() {
  if (picture_->isHidden()) return;
  picture_->hide();
  picture_->shown = QPixmap();
}

bool TChordRow::Frozen() const { return !picture_->isHidden(); }

void TChordRow::moveEvent(QMoveEvent* event) {
  // The list lays its scroll bar out over its other children from time to time: the picture stays on top.
  if (Frozen()) picture_->raise();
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
  return QListWidget::viewportEvent(event);
}

}  // namespace zv
