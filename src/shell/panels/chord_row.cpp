#include "shell/panels/chord_row.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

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

// What the band of the row's parent that the row lies in showed when the row froze (the whole width: a
// row slid left shows in its parent's margin as it would if it moved): what lies behind the row, and the
// row over it at its offset. Opaque: a step paints these two pictures and nothing under them.
class TChordRow::TPicture : public QWidget {
public:
  explicit TPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks and hovering reach the boxes
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  QPixmap behind, shown;
  int left = 0;  // where the row's own left edge lies in this band
  int dx = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawPixmap(0, 0, behind);
    painter.drawPixmap(left + dx, 0, shown);
  }
};

namespace {

// What the window shows over `area` of `band`, the frozen row left out (it paints nothing then).
QPixmap DrawnBehind(QWidget* band, const QRect& area) {
  QWidget* top = band->window();
  const qreal ratio = top->devicePixelRatioF();
  QPixmap behind(area.size() * ratio);
  behind.setDevicePixelRatio(ratio);
  behind.fill(top->palette().color(QPalette::Window));
  top->render(&behind, QPoint(), QRegion(QRect(band->mapTo(top, area.topLeft()), area.size())),
              QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return behind;
}

}  // namespace

TChordRow::TChordRow(QWidget* parent) : QListWidget(parent), picture_(new TPicture(this)) {
  SetOwnBackground(true);
  verticalScrollBar()->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);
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
  const QRect area = band == this ? rect() : QRect(0, y(), band->width(), height());
  picture_->left = band == this ? 0 : x();
  picture_->setGeometry(area);
  frozen_ = true;
  SetOwnBackground(false);
  picture_->behind = DrawnBehind(band, area);
  picture_->raise();
  picture_->show();
}

void TChordRow::SlideTo(int dx) {
  if (!Frozen() || !picture_ || dx == picture_->dx) return;
  picture_->dx = dx;
  picture_->repaint();
}

void TChordRow::Thaw() {
  if (!Frozen()) return;
  frozen_ = false;
  if (picture_) {
    picture_->hide();
    picture_->behind = picture_->shown = QPixmap();
  }
  SetOwnBackground(true);
}

bool TChordRow::Frozen() const { return frozen_; }

// The row covers itself whole while it shows its boxes: saying so keeps the panels under it from being
// drawn with each of its repaints. Frozen, it is see-through, so that what lies behind it can be drawn.
void TChordRow::SetOwnBackground(bool on) {
  setAutoFillBackground(on);
  viewport()->setAutoFillBackground(on);
}

bool TChordRow::event(QEvent* event) {
  if (event->type() == QEvent::Paint && Frozen()) return true;  // its frame is in the picture
  return QListWidget::event(event);
}

bool TChordRow::eventFilter(QObject* watched, QEvent* event) {
  const bool bar = watched == verticalScrollBar() || watched == horizontalScrollBar();
  if (bar && event->type() == QEvent::Paint && Frozen()) return true;  // its scroll bars are in the picture too
  return QListWidget::eventFilter(watched, event);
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
