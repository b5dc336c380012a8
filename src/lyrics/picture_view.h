// A picture filling its place in one of six wrap modes, drawn at an opacity of its own: the karaoke
// background of the main window and of the monitor.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <cstdint>

namespace zv {

// The option PIC_STRETCHMODE's values, in order.
enum class TWrapMode {
  Center,    // unscaled, centred
  Fit,       // scaled to fit, aspect kept
  Original,  // unscaled, top left
  Place,     // fit when larger, else centred
  Stretch,   // fills, aspect ignored
  Tile,
};

class TPictureView : public QWidget {
public:
  explicit TPictureView(QWidget* parent = nullptr);

  void SetPicture(const QPixmap& picture);  // an empty one clears it
  const QPixmap& Picture() const { return picture_; }
  void SetWrapMode(TWrapMode mode);
  TWrapMode WrapMode() const { return mode_; }
  void SetOpacity(double opacity);  // 0..1
  double Opacity() const { return opacity_; }
  // Where the picture lands (for Tile: the first tile) in a place of `size`.
  QRect TargetRect(const QSize& size) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap picture_;
  TWrapMode mode_ = TWrapMode::Fit;
  double opacity_ = 1.0;
};

// PIC_STRETCHMODE 0..5 to its mode; other values keep `current`.
TWrapMode WrapModeFromOption(std::uint32_t value, TWrapMode current);

}  // namespace zv
