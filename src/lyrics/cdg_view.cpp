#include "lyrics/cdg_view.h"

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

}  // namespace

TCdgView::TCdgView(QWidget* parent) : QWidget(parent) {}

void TCdgView::SetPicture(const QImage& picture) {
  // Opaque RGB32 is the raster engine's fast scaled copy; the decoder's ARGB32 would be converted pixel by
  // pixel at each paint.
  QImage next = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  // A disc mostly changes a line of tiles at a time: only the screen area those pixels cover is painted
  // again, and nothing at all when no pixel changed.
  QRect dirty = rect();
  if (!next.isNull() && next.size() == picture_.size()) {
    const QRect changed = changedRect(next, picture_);
    if (changed.isEmpty()) return;
    // The screen pixels that show those picture pixels, a pixel wider for the scaler's rounding.
    const double sx = double(width()) / next.width(), sy = double(height()) / next.height();
    dirty = QRect(QPoint(int(changed.left() * sx) - 1, int(changed.top() * sy) - 1),
                  QPoint(int((changed.right() + 1) * sx) + 1, int((changed.bottom() + 1) * sy) + 1)) & rect();
  }
  picture_ = std::move(next);
  // The picture covers every pixel: nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent, !picture_.isNull());
  update(dirty);
}

void TCdgView::paintEvent(QPaintEvent* /*event*/) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), picture_);  // no smooth transform: CD+G is pixel art; clipped to what changed
}

}  // namespace zv
