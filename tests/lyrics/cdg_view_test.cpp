// The CD+G view: the picture stretched over the whole widget at any size with every pixel a pure colour
// of the picture (blocks, no blending), the parent seen through it until a picture comes, and a burst of
// changes painted once, where they are, leaving the screen as a whole paint would.
#include "lyrics/cdg_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>

namespace zv::test {
namespace {

// A 300 x 216 picture whose every pixel differs from its neighbours: (x, y) in red and green, blue as
// the checkerboard.
QImage cdgLikePicture() {
  QImage image(300, 216, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y, (x + y) % 2 ? 255 : 0));
  return image;
}

TEST(CdgView, StretchesThePictureInSharpBlocksAtEverySize) {
  const QImage picture = cdgLikePicture();
  TCdgView view;
  view.SetPicture(picture);
  for (const QSize size : {QSize(300, 216), QSize(1280, 600), QSize(1920, 1002), QSize(333, 217), QSize(150, 108)}) {
    view.resize(size);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), size);
    // The nearest source pixel, allowing for where the scaler rounds: the one under the pixel's centre
    // or a neighbour of it.
    const auto nearest = [&](int x, int y) {
      const int sx = (2 * x + 1) * 300 / (2 * size.width()), sy = (2 * y + 1) * 216 / (2 * size.height());
      const QRgb got = shown.pixel(x, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (picture.valid(sx + dx, sy + dy) && picture.pixel(sx + dx, sy + dy) == got) return true;
      return false;
    };
    int blended = 0, misplaced = 0;
    for (int y = 0; y < size.height(); y += 7) {
      for (int x = 0; x < size.width(); x += 5) {
        const int blue = qBlue(shown.pixel(x, y));
        blended += blue != 0 && blue != 255;
        misplaced += !nearest(x, y);
      }
    }
    EXPECT_EQ(blended, 0) << size.width() << "x" << size.height() << ": colours mixed by a smooth scale";
    EXPECT_EQ(misplaced, 0) << size.width() << "x" << size.height();
    // Corner to corner: the picture's corners at the widget's.
    EXPECT_TRUE(nearest(0, 0) && nearest(size.width() - 1, 0) && nearest(0, size.height() - 1) &&
                nearest(size.width() - 1, size.height() - 1))
        << size.width() << "x" << size.height();
  }
}

TEST(CdgView, ShowsTheParentUntilAPictureComes) {
  QWidget parent;
  parent.resize(200, 100);
  parent.setAutoFillBackground(true);
  QPalette green = parent.palette();
  green.setColor(QPalette::Window, Qt::green);
  parent.setPalette(green);
  auto* view = new TCdgView(&parent);
  view->setGeometry(parent.rect());
  parent.show();
  QApplication::processEvents();
  EXPECT_EQ(parent.grab().toImage().pixelColor(100, 50), QColor(Qt::green));
  QImage red(300, 216, QImage::Format_ARGB32);
  red.fill(Qt::red);
  view->SetPicture(red);
  EXPECT_EQ(parent.grab().toImage().pixelColor(100, 50), QColor(Qt::red));
  view->SetPicture(QImage());
  EXPECT_TRUE(view->Picture().isNull());
  EXPECT_EQ(parent.grab().toImage().pixelColor(100, 50), QColor(Qt::green));
}

// Counts a widget's paint passes and where they painted.
class PaintCounter : public QObject {
public:
  int paints = 0;
  QRect painted;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      painted |= static_cast<QPaintEvent*>(event)->rect();
    }
    return QObject::eventFilter(watched, event);
  }
};

TEST(CdgView, ChangesPaintOnceBetweenTwoFramesAndOnlyWhereThePictureChanged) {
  TCdgView view;
  view.resize(600, 432);  // twice the picture
  view.show();
  QImage picture = cdgLikePicture();
  view.SetPicture(picture);
  QApplication::processEvents();
  PaintCounter counter;
  view.installEventFilter(&counter);
  // A burst of changes in one tile (6 x 12 at 60, 24).
  for (int i = 0; i < 5; ++i) {
    picture.setPixel(60 + i, 24 + 2 * i, qRgb(255, 255, 255));
    view.SetPicture(picture);
  }
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  EXPECT_TRUE(counter.painted.contains(QRect(120, 48, 10, 18)));
  EXPECT_LE(counter.painted.width(), 16);
  EXPECT_LE(counter.painted.height(), 24);
  EXPECT_EQ(view.Picture().pixel(64, 32), qRgb(255, 255, 255));

  view.SetPicture(picture);
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1) << "the same picture again paints nothing";
  picture.fill(Qt::blue);  // a new colour table: everything
  view.SetPicture(picture);
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 2);
  EXPECT_EQ(counter.painted, view.rect());
  EXPECT_EQ(view.grab().toImage().pixel(129, 65), qRgb(0, 0, 255));
}

// What the screen shows after a run of partial repaints equals a fresh view's whole paint of the last
// picture, at sizes where picture pixels do not fall on whole screen pixels.
TEST(CdgView, PartialRepaintsLeaveTheScreenAsAWholePaintWould) {
  for (const QSize size : {QSize(1280, 600), QSize(333, 217), QSize(1917, 1001)}) {
    TCdgView view;
    view.resize(size);
    view.show();
    QImage picture = cdgLikePicture();
    view.SetPicture(picture);
    QApplication::processEvents();
    // Tiles of 6 x 12 lit one after the other, painted between them, as a disc lights its words.
    for (int tile = 0; tile < 12; ++tile) {
      const int x0 = 6 * (7 * tile % 50), y0 = 12 * (5 * tile % 18);
      for (int y = y0; y < y0 + 12; ++y)
        for (int x = x0; x < x0 + 6; ++x) picture.setPixel(x, y, qRgb(255, 255 - 20 * tile, 0));
      view.SetPicture(picture);
      QApplication::processEvents();
    }
    const auto sameAsFresh = [&](const char* when) {
      const QImage onScreen = view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
      TCdgView fresh;
      fresh.resize(view.size());
      fresh.SetPicture(picture);
      const QImage whole = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(onScreen.size(), whole.size()) << when;
      QRect differs;
      for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
          if (onScreen.pixel(x, y) != whole.pixel(x, y)) differs |= QRect(x, y, 1, 1);
      EXPECT_TRUE(differs.isEmpty()) << when << " at " << view.width() << "x" << view.height() << ": differs in "
                                     << differs.x() << "," << differs.y() << " " << differs.width() << "x" << differs.height();
    };
    sameAsFresh("shown");
    // Changed while hidden and resized (a hidden widget gets its resize only when shown again).
    view.hide();
    view.resize(size + QSize(7, 5));
    picture.setPixel(150, 100, qRgb(0, 0, 255));
    view.SetPicture(picture);
    view.show();
    QApplication::processEvents();
    sameAsFresh("shown again");
  }
}

}  // namespace
}  // namespace zv::test
