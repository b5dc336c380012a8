#include "lyrics/picture_view.h"

#include <QPainter>

#include <algorithm>

namespace zv {

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);  // the panel under it takes the clicks
}

void TPictureView::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TPictureView::SetWrapMode(TWrapMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  update();
}

void TPictureView::SetOpacity(double opacity) {
  opacity_ = std::clamp(opacity, 0.0, 1.0);
  update();
}

QRect TPictureView::TargetRect(const QSize& size) const {
  const QSize pic = picture_.deviceIndependentSize().toSize();
  if (pic.isEmpty()) return {};
  const auto centred = [&](QSize s) { return QRect(QPoint((size.width() - s.width()) / 2, (size.height() - s.height()) / 2), s); };
  switch (mode_) {
    case TWrapMode::Center: return centred(pic);
    case TWrapMode::Fit: return centred(pic.scaled(size, Qt::KeepAspectRatio));
    case TWrapMode::Original: return QRect(QPoint(0, 0), pic);
    case TWrapMode::Place:
      return centred(pic.width() > size.width() || pic.height() > size.height() ? pic.scaled(size, Qt::KeepAspectRatio) : pic);
    case TWrapMode::Stretch: return QRect(QPoint(0, 0), size);
    case TWrapMode::Tile: return QRect(QPoint(0, 0), pic);
  }
  return {};
}

void TPictureView::paintEvent(QPaintEvent*) {
  if (picture_.isNull() || opacity_ <= 0) return;
  QPainter painter(this);
  painter.setOpacity(opacity_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (mode_ == TWrapMode::Tile) {
    painter.drawTiledPixmap(rect(), picture_);
    return;
  }
  painter.drawPixmap(TargetRect(size()), picture_);
}

TWrapMode WrapModeFromOption(std::uint32_t value, TWrapMode current) {
  return value <= 5 ? TWrapMode(value) : current;
}

}  // namespace zv
