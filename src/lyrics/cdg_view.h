// The CD+G picture on screen: the 300 x 216 image stretched over the whole widget, nearest neighbour, so
// that its blocks stay sharp and a change costs one cheap scaled copy of the area it changed.
#pragma once

#include <QImage>
#include <QWidget>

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

private:
  QImage picture_;
};

}  // namespace zv
