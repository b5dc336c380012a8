#include "shell/panels/chord_row.h"

#include "lyrics/window_paint.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace zv {

namespace {

// What changes the row's look: its font, colours, style or state, the window's activation (it draws
// with the inactive colours), its focus, and the pointer over a box (it lights the box up).
bool ChangesLook(QEvent::Type type) {
  switch (type) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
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
// row over it at its offset. Opaque: a step paints these two pictures and nothing under them. Between
// two slides it paints the row's picture in the row's own place only.
class TChordRow::TPicture : public QWidget {
public:
  explicit TPicture(QWidget* parent) : QWidget(parent) {
    Show(kWhole);
    setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks and hovering reach the boxes
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  // What it paints: nothing (what lies behind it is drawn, for `behind`); the row only, in its own place
  // (what lies around it shows itself); or the two pictures, opaque.
  enum TShows { kNothing, kRowOnly, kWhole };
  void Show(TShows shows) {
    shows_ = shows;
    setAttribute(Qt::WA_OpaquePaintEvent, shows == kWhole);
  }

  // A step of the slide as the window shows it: the two pictures, and over the row what lies over this
  // picture in the window (`over`, drawn by the widgets `above`, at `overAt`). Behind the row, `behind`
  // has them already.
  void PaintStep(QPainter& painter) const {
    PaintPictures(painter);
    const QRect lit = QRect(overAt, over.deviceIndependentSize().toSize()) & RowNow();
    const qreal ratio = over.devicePixelRatio();
    if (!lit.isEmpty())
      painter.drawPixmap(lit, over, QRectF(QPointF(lit.topLeft() - overAt) * ratio, QSizeF(lit.size()) * ratio));
  }
  QRect RowNow() const { return QRect(QPoint(left + dx, 0), shown.deviceIndependentSize().toSize()); }

  QPixmap behind, shown, over;
  QPoint overAt;
  QList<QPointer<QWidget>> above;
  bool overStale = false;  // one of `above` was painted since `over` was drawn
  int left = 0;            // where the row's own left edge lies in this band
  int dx = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    if (shows_ == kNothing) return;
    QPainter painter(this);
    if (shows_ == kRowOnly)
      painter.drawPixmap(RowNow().topLeft(), shown);
    else
      PaintPictures(painter);  // what lies over it paints itself after it
  }

private:
  // What lies behind where the row is not, and the row: each pixel once (but under a see-through row).
  void PaintPictures(QPainter& painter) const {
    const QRect row = RowNow();
    const qreal ratio = behind.devicePixelRatio();
    for (const QRect& part : shown.hasAlphaChannel() ? QRegion(rect()) : QRegion(rect()) - row)
      painter.drawPixmap(part, behind, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    painter.drawPixmap(row.topLeft(), shown);
  }
  TShows shows_ = kWhole;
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

// Stacks `picture` right over `row`, under whatever its parent has over the row; over everything of the
// row's own where it is the row's child.
void StackOver(QWidget* picture, QWidget* row) {
  if (picture->parentWidget() != row->parentWidget()) {
    picture->raise();
    return;
  }
  const QObjectList& siblings = row->parentWidget()->children();
  for (qsizetype k = siblings.indexOf(row) + 1; k < siblings.size(); ++k) {
    if (siblings[k] == picture) return;  // right over it already
    if (siblings[k]->isWidgetType()) {
      picture->stackUnder(static_cast<QWidget*>(siblings[k]));
      return;
    }
  }
  picture->raise();
}

// What `widgets` draw over `widget`'s place, on a clear picture of the part they cover, which lies at
// `at` in the widget.
QPixmap DrawnOver(const QWidget* widget, const QList<QPointer<QWidget>>& widgets, QPoint& at) {
  const QWidget* top = widget->window();
  const QPoint origin = widget->mapTo(top, QPoint());
  QRect covered;
  for (const QPointer<QWidget>& w : widgets)
    if (w) covered |= QRect(w->mapTo(top, QPoint()) - origin, w->size());
  covered &= widget->rect();
  at = covered.topLeft();
  if (covered.isEmpty()) return {};
  const qreal ratio = top->devicePixelRatioF();
  QPixmap over(covered.size() * ratio);
  over.setDevicePixelRatio(ratio);
  over.fill(Qt::transparent);
  QPainter painter(&over);
  for (const QPointer<QWidget>& w : widgets)
    if (w) w->render(&painter, w->mapTo(top, QPoint()) - origin - at, QRegion(), QWidget::DrawChildren);
  return over;
}

}  // namespace

TChordRow::TChordRow(QWidget* parent) : QListWidget(parent), picture_(new TPicture(this)) {
  SetOwnBackground(true);
  verticalScrollBar()->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);
  // Any change of the boxes shows at once, frozen or not: a stale picture is never left on screen.
  QAbstractItemModel* boxes = model();
  connect(boxes, &QAbstractItemModel::dataChanged, this, &TChordRow::BoxesChanged);
  connect(boxes, &QAbstractItemModel::layoutChanged, this, &TChordRow::BoxesChanged);
  connect(boxes, &QAbstractItemModel::rowsInserted, this, &TChordRow::BoxesChanged);
  connect(boxes, &QAbstractItemModel::rowsRemoved, this, &TChordRow::BoxesChanged);
  connect(boxes, &QAbstractItemModel::modelReset, this, &TChordRow::BoxesChanged);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TChordRow::BoxesChanged);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TChordRow::BoxesChanged);
}

TChordRow::~TChordRow() {
  // The list's model and selection go with the list's own parts, after this row's part: what they say on
  // the way out must not reach a row that is gone.
  disconnect(model(), nullptr, this, nullptr);
  disconnect(selectionModel(), nullptr, this, nullptr);
  if (picture_ && picture_->parent() != this) delete picture_;  // in the parent's band: it goes with the row
}

void TChordRow::Freeze() {
  const bool refilled = Frozen() && refilled_ && isVisible() && picture_;
  if (!refilled) {
    Thaw();
    if (!isVisible() || !picture_) return;
    picture_->shown = grab();
  }
  refilled_ = false;
  picture_->dx = 0;
  // In its parent's band where it has one; on its own, over itself.
  QWidget* band = parentWidget() ? parentWidget() : this;
  if (picture_->parentWidget() != band) picture_->setParent(band);
  const QRect area = band == this ? rect() : QRect(0, y(), band->width(), height());
  picture_->left = band == this ? 0 : x();
  // A refilled row's picture is up in this place already, showing just what the frozen one will: it is
  // not painted again (nor what lies over it).
  const bool moved = picture_->geometry() != area || !picture_->isVisible();
  picture_->setGeometry(area);
  frozen_ = true;
  SetOwnBackground(false);
  picture_->Show(TPicture::kNothing);
  picture_->behind = DrawnBehind(band, area);
  picture_->Show(TPicture::kWhole);
  StackOver(picture_, this);
  picture_->show();
  if (refilled && moved) picture_->update();
  QList<QPointer<QWidget>> over;
  for (QWidget* w : WidgetsOver(picture_, picture_->rect())) over.append(w);
  WatchOver(over);
  DrawOver();
}

// The widgets over the picture are drawn by its steps; one of them painted again shows something new.
void TChordRow::WatchOver(const QList<QPointer<QWidget>>& widgets) {
  if (!picture_) return;
  for (const QPointer<QWidget>& w : picture_->above)
    if (w) w->removeEventFilter(this);
  picture_->above = widgets;
  for (const QPointer<QWidget>& w : widgets) w->installEventFilter(this);
  picture_->over = QPixmap();
  picture_->overStale = false;
}

void TChordRow::DrawOver() {
  drawingOver_ = true;  // their paints into the picture are not news
  picture_->over = DrawnOver(picture_, picture_->above, picture_->overAt);
  drawingOver_ = false;
  picture_->overStale = false;
}

void TChordRow::SlideTo(int dx) {
  if (!Frozen() || !picture_ || dx == picture_->dx) return;
  picture_->dx = dx;
  // Straight into the window: the widgets over the row are in the step's own picture, so the step does
  // not make them paint again.
  if (picture_->overStale) DrawOver();
  QList<const QWidget*> over;
  for (const QPointer<QWidget>& w : picture_->above)
    if (w) over.append(w);
  TPicture* picture = picture_;
  if (!PaintIntoWindow(picture, picture->rect(), [picture](QPainter& p) { picture->PaintStep(p); }, over))
    picture->repaint();
}

void TChordRow::Refill(const std::function<void()>& change) {
  if (!Frozen() || !picture_) {
    change();
    return;
  }
  refilling_ = true;
  change();
  refilling_ = false;
  // The row draws its boxes into its picture, with their own background: its frame and scroll bars are
  // as they were.
  frozen_ = false;
  SetOwnBackground(true);
  QWidget* boxes = viewport();
  QPixmap& shown = picture_->shown;
  if (shown.size() == size() * shown.devicePixelRatio() && shown.devicePixelRatio() == devicePixelRatioF()) {
    QPainter painter(&shown);
    boxes->render(&painter, boxes->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  } else {
    shown = grab();
  }
  SetOwnBackground(false);
  frozen_ = true;
  refilled_ = true;
  // Back in its own place the row lies under what lies over it, as the list would; around it what lies
  // behind shows itself.
  WatchOver({});
  picture_->behind = QPixmap();
  picture_->dx = 0;
  picture_->Show(TPicture::kRowOnly);
  picture_->update();
}

void TChordRow::Thaw() {
  if (!Frozen()) return;
  frozen_ = false;
  refilled_ = false;
  if (picture_) {
    WatchOver({});
    picture_->hide();
    picture_->behind = picture_->shown = QPixmap();
  }
  SetOwnBackground(true);
}

bool TChordRow::Frozen() const { return frozen_; }

void TChordRow::BoxesChanged() {
  if (!refilling_) Thaw();
}

// The row covers itself whole while it shows its boxes: saying so keeps the panels under it from being
// drawn with each of its repaints. Frozen, it is see-through, so that what lies behind it can be drawn.
void TChordRow::SetOwnBackground(bool on) {
  setAutoFillBackground(on);
  viewport()->setAutoFillBackground(on);
}

bool TChordRow::event(QEvent* event) {
  if (ChangesLook(event->type())) Thaw();
  if (event->type() == QEvent::Paint && Frozen()) return true;  // its frame is in the picture
  return QListWidget::event(event);
}

bool TChordRow::eventFilter(QObject* watched, QEvent* event) {
  const auto isOver = [watched](const QPointer<QWidget>& w) { return w == watched; };
  if (event->type() == QEvent::Paint && picture_ && !drawingOver_ &&
      std::any_of(picture_->above.begin(), picture_->above.end(), isOver))
    picture_->overStale = true;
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

// The boxes laid out again or scrolled stand elsewhere than in the picture.
void TChordRow::doItemsLayout() {
  if (!refilling_) Thaw();
  QListWidget::doItemsLayout();
}

void TChordRow::scrollContentsBy(int dx, int dy) {
  Thaw();
  QListWidget::scrollContentsBy(dx, dy);
}

bool TChordRow::viewportEvent(QEvent* event) {
  if (ChangesLook(event->type())) Thaw();
  if (event->type() == QEvent::Paint && Frozen()) return true;  // the picture shows the boxes
  return QListWidget::viewportEvent(event);
}

}  // namespace zv
