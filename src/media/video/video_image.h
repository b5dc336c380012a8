// An output of the video engine: a widget over an RGBA image, painted kept in ratio ("fit") or stretched.
#pragma once

#include <QImage>
#include <QWidget>

namespace zv::media {

class TVideoImage : public QWidget {
public:
  enum class WrapMode { Fit, Stretch };
  explicit TVideoImage(QWidget* parent = nullptr);

  QImage& Bitmap() { return bitmap_; }
  const QImage& Bitmap() const { return bitmap_; }
  void SetWrapMode(WrapMode mode);
  WrapMode Wrap() const { return wrap_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage bitmap_;
  WrapMode wrap_ = WrapMode::Fit;
};

}  // namespace zv::media
