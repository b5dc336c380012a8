#include "lyrics/cdg_view.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// The bounding box of the pixels in which two pictures of one size and format differ (empty: none).
QRect changedRect(const QImage& a, const QImage& b) {
  const int w = a.width();
  const std::size_t rowBytes = std::size_t(w) * 4;
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const quint32*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const quint32*>(b.constScanLine(y));
    if (std::memcmp(p, q, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x = 0;
    while (x < left && p[x] == q[x]) ++x;
    left = std::min(left, x);
    x = w - 1;
    while (x > right && p[x] == q[x]) --x;
    right = std::max(right, x);
  }
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// For each of `screen` pixels, the one of `picture` pixels under its centre.
std::vector<int> nearestOf(int screen, int picture) {
  std::vector<int> map(std::size_t(std::max(screen, 0)));
  for (int i = 0; i < screen; ++i) map[std::size_t(i)] = int((2 * qint64(i) + 1) * picture / (2 * qint64(screen)));
  return map;
}

// The screen pixels [first, last] whose picture pixel lies in [from, to] (a monotonic map); first > last
// when none does.
std::pair<int, int> screenSpan(const std::vector<int>& map, int from, int to) {
  const auto first = std::lower_bound(map.begin(), map.end(), from);
  const auto end = std::upper_bound(first, map.end(), to);
  return {int(first - map.begin()), int(end - map.begin()) - 1};
}

}  // namespace

TCdgView::TCdgView(QWidget* parent) : QWidget(parent) {}

void TCdgView::SetPicture(const QImage& picture) {
  QImage next = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  // A disc mostly changes a line of tiles at a time: only the screen area those pixels cover is scaled and
  // painted again, and nothing at all when no pixel changed.
  QRect changed = next.rect();
  if (!next.isNull() && next.size() == picture_.size()) {
    changed = changedRect(next, picture_);
    if (changed.isEmpty()) return;
  }
  const bool sameSize = !next.isNull() && next.size() == picture_.size();
  picture_ = std::move(next);
  // The picture covers every pixel: nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent, !picture_.isNull());
  if (picture_.isNull() || !sameSize || stretched_.isNull()) {
    stretched_ = QImage();  // the next paint stretches it whole
    update();
    return;
  }
  update(Stretch(changed));
}

QRect TCdgView::Stretch(QRect changed) {
  if (stretched_.size() != size()) {  // a size not yet seen (a hidden widget gets its resize at its show)
    stretched_ = QImage(size(), QImage::Format_RGB32);
    columnOf_ = nearestOf(width(), picture_.width());
    rowOf_ = nearestOf(height(), picture_.height());
    changed = picture_.rect();
  }
  const auto [x0, x1] = screenSpan(columnOf_, changed.left(), changed.right());
  const auto [y0, y1] = screenSpan(rowOf_, changed.top(), changed.bottom());
  for (int y = y0; y <= y1; ++y) {
    const auto* from = reinterpret_cast<const quint32*>(picture_.constScanLine(rowOf_[std::size_t(y)]));
    auto* to = reinterpret_cast<quint32*>(stretched_.scanLine(y));
    for (int x = x0; x <= x1; ++x) to[x] = from[columnOf_[std::size_t(x)]];
  }
  return x0 <= x1 && y0 <= y1 ? QRect(QPoint(x0, y0), QPoint(x1, y1)) : QRect();
}

void TCdgView::resizeEvent(QResizeEvent* event) {
  stretched_ = QImage();  // Qt paints the whole widget after a resize: it is stretched anew then
  QWidget::resizeEvent(event);
}

void TCdgView::paintEvent(QPaintEvent* event) {
  if (picture_.isNull() || size().isEmpty()) return;
  if (stretched_.isNull()) Stretch(picture_.rect());
  QPainter painter(this);
  const QRect area = event->rect();
  painter.drawImage(area, stretched_, area);
}

}  // namespace zv
