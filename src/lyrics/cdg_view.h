// The CD+G picture on screen: the 300 x 216 image stretched over the whole widget, nearest neighbour, so
// that its blocks stay sharp. The stretched copy is kept and only the area a change touched is scaled
// again; a paint is a plain copy from it.
#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

namespace zv {

class TCdgView : public QWidget {
public:
  explicit TCdgView(QWidget* parent = nullptr);

  // The picture to show (a null one shows nothing); the repaint of what changed waits for the next paint
  // pass, so any number of changes between two frames cost one paint.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Scales the picture's pixels in `changed` (picture coordinates) into the stretched copy; returns the
  // screen area they cover.
  QRect Stretch(QRect changed);

  QImage picture_;
  QImage stretched_;  // the picture at the widget's size; null until the first paint needs it
  std::vector<int> columnOf_, rowOf_;  // the picture column and row each screen column and row shows
};

}  // namespace zv
