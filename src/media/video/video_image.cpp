// Paints the last picture: black bars around it when kept in ratio.
#include "video_image.h"

#include <QPainter>

namespace zv::media {

TVideoImage::TVideoImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVideoImage::SetWrapMode(WrapMode mode) {
  wrap_ = mode;
  update();
}

void TVideoImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (bitmap_.isNull()) return;
  QRect target = rect();
  if (wrap_ == WrapMode::Fit) {
    // A 1280x720 picture in an 800x600 widget becomes 800x450 and starts 75 pixels down.
    QSize s = bitmap_.size().scaled(size(), Qt::KeepAspectRatio);
    target = QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, bitmap_);
}

}  // namespace zv::media
