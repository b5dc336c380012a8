/*
 * Shows the pages of a PDF in rows of one or two, either one row at a time or all of them in a
 * scrolling column. relayout() turns page sizes, layout and view size into rows_, in pixels;
 * showPage(), scrolling and painting all read those rows, so any change to the inputs must go
 * through relayout() first. current_ is the page the view stands at, set by navigation and, in the
 * continuous layouts, by scrolling.
 */
#include "platform/pdf/pdf_pages_widget.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPdfDocument>
#include <QScrollBar>

#include <algorithm>

namespace zv::pdf {
namespace {

constexpr int kGap = 6;               // pixels between pages and between rows
constexpr double kOwnSize = 96.0 / 72.0;  // pixels per point when the pages keep their own size

}  // namespace

PagesWidget::PagesWidget(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
}

void PagesWidget::setDocument(QPdfDocument* document) {
  doc_ = document;
  current_ = 0;
  relayout();
}

void PagesWidget::setLayout(PagesLayout layout) {
  layout_ = layout;
  relayout();
  showPage(current_);
}

void PagesWidget::setFitToView(bool fit) {
  fit_ = fit;
  relayout();
  showPage(current_);
}

int PagesWidget::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

bool PagesWidget::continuous() const {
  return layout_ == PagesLayout::SingleContinuous || layout_ == PagesLayout::TwoUpContinuous;
}

int PagesWidget::perRow() const {
  return layout_ == PagesLayout::TwoUp || layout_ == PagesLayout::TwoUpContinuous ? 2 : 1;
}

// Widths add up and the tallest page sets the height: two pages of 600 x 800 points give 1200 x
// 800. The gap is left out because it does not scale.
QSizeF PagesWidget::rowPoints(int first) const {
  QSizeF size;
  const int last = std::min(first + perRow(), pageCount());
  for (int p = first; p < last; ++p) {
    const QSizeF s = doc_->pagePointSize(p);
    size.setWidth(size.width() + s.width());
    size.setHeight(std::max(size.height(), s.height()));
  }
  return size;
}

void PagesWidget::relayout() {
  rows_.clear();
  // pageImage() compares only sizes, so without this an image of the previous document could be
  // shown for the same page number.
  images_.clear();
  const QSize view = viewport()->size();
  int y = 0;
  int width = 0;
  for (int first = 0; first < pageCount(); first += perRow()) {
    Row row;
    row.first = first;
    row.count = std::min(perRow(), pageCount() - first);
    const QSizeF points = rowPoints(first);
    // For two 600 x 800 pages in a view of 1206 x 400, the width allows (1206 - 6) / 1200 = 1.0. A
    // continuous layout keeps that; the paired one takes the smaller 400 / 800 = 0.5, giving a row
    // of 606 x 400.
    const double gaps = kGap * (row.count - 1);
    double scale = kOwnSize;
    if (fit_ && points.width() > 0 && points.height() > 0) {
      // The continuous layouts fit the width; the others fit the whole page or pair.
      scale = (view.width() - gaps) / points.width();
      if (!continuous()) scale = std::min(scale, view.height() / points.height());
      // A view narrower than the gap would otherwise give a negative scale.
      scale = std::max(scale, 0.01);
    }
    const QSize pixels(qRound(points.width() * scale + gaps), qRound(points.height() * scale));
    row.rect = QRect(QPoint(0, y), pixels);
    if (continuous()) y += pixels.height() + kGap;
    width = std::max(width, pixels.width());
    rows_.append(row);
  }
  if (continuous()) {
    // y ends with a gap after the last row. Three rows of 100 pixels leave y at 318 and the
    // content at 312, so a view 200 high scrolls from 0 to 112.
    const int content = std::max(0, y - kGap);
    verticalScrollBar()->setRange(0, std::max(0, content - view.height()));
    verticalScrollBar()->setPageStep(view.height());
  } else {
    verticalScrollBar()->setRange(0, 0);
  }
  horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  viewport()->update();
}

bool PagesWidget::showPage(int page) {
  if (page < 0 || page >= pageCount()) return false;
  current_ = page;
  if (continuous()) {
    const Row& row = rows_.at(page / perRow());
    // Keeps scrollContentsBy() from replacing current_ with the first page of the row at the top,
    // which would turn page 3 of a pair into 2, or pick an earlier row when the bar stops at its
    // end.
    scrolling_ = true;
    verticalScrollBar()->setValue(row.rect.top());
    scrolling_ = false;
  }
  viewport()->update();
  return true;
}

bool PagesWidget::nextPage() {
  // Moves by whole rows: in pairs, page 3 belongs to the row of 2, so the next is 4. Past the last
  // row showPage() refuses and returns false.
  const int next = (current_ / perRow()) * perRow() + perRow();
  return showPage(next);
}

bool PagesWidget::previousPage() {
  const int first = (current_ / perRow()) * perRow();
  return first > 0 && showPage(first - perRow());
}

void PagesWidget::scrollContentsBy(int, int) {
  if (continuous() && !scrolling_) {
    const int top = verticalScrollBar()->value();
    for (const Row& row : rows_)
      if (row.rect.bottom() + kGap >= top) {
        current_ = row.first;
        break;
      }
  }
  viewport()->update();
}

void PagesWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
  if (continuous()) showPage(current_);
}

QRect PagesWidget::pageRect(const Row& row, int page) const {
  const QSizeF points = rowPoints(row.first);
  const double gaps = kGap * (row.count - 1);
  // Recovers the scale from the row's width instead of storing it: a 606-pixel row of two
  // 600-point pages gives 600 / 1200 = 0.5, and the second page starts at 300 + 6 = 306.
  const double scale = points.width() > 0 ? (row.rect.width() - gaps) / points.width() : 1.0;
  int x = row.rect.left();
  for (int p = row.first; p < page; ++p) x += qRound(doc_->pagePointSize(p).width() * scale) + kGap;
  const QSizeF s = doc_->pagePointSize(page) * scale;
  return QRect(x, row.rect.top(), qRound(s.width()), qRound(s.height()));
}

QImage PagesWidget::pageImage(int page, QSize size) {
  const qreal ratio = devicePixelRatioF();
  // Rendered in device pixels: at a ratio of 2, a 300 x 400 page becomes a 600 x 800 image, and
  // the ratio set on it makes it draw at 300 x 400 again.
  const QSize pixels = size * ratio;
  auto it = images_.find(page);
  if (it == images_.end() || it->size() != pixels) {
    QImage image = doc_->render(page, pixels);
    image.setDevicePixelRatio(ratio);
    it = images_.insert(page, image);
  }
  return *it;
}

void PagesWidget::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect view = viewport()->rect();
  painter.fillRect(view, Qt::darkGray);
  if (!doc_ || rows_.isEmpty()) return;
  // A row narrower (or, alone, lower) than the view is centred in it.
  auto offsetOf = [&](const Row& row) {
    const int x = row.rect.width() < view.width() ? (view.width() - row.rect.width()) / 2
                                                  : -horizontalScrollBar()->value();
    int y = -verticalScrollBar()->value();
    if (!continuous()) y = row.rect.height() < view.height() ? (view.height() - row.rect.height()) / 2 : 0;
    return QPoint(x, continuous() ? y : y - row.rect.top());
  };
  QList<Row> shown;
  if (continuous())
    shown = rows_;
  else
    shown.append(rows_.at(current_ / perRow()));
  for (const Row& row : shown) {
    const QPoint offset = offsetOf(row);
    // Skipping rows outside the view also keeps their pages from being rendered.
    if (!row.rect.translated(offset).intersects(view)) continue;
    for (int p = row.first; p < row.first + row.count; ++p) {
      const QRect target = pageRect(row, p).translated(offset);
      if (target.isEmpty()) continue;
      // Paper colour under the image, so parts a page leaves transparent do not show the grey
      // background.
      painter.fillRect(target, Qt::white);
      painter.drawImage(target.topLeft(), pageImage(p, target.size()));
    }
  }
}

}  // namespace zv::pdf
