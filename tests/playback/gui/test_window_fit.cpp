// Windows fitted into the screen's available area, and the contrast of text colours on their grounds.
#include "playback/gui/colour_contrast.h"
#include "playback/gui/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Windows are given positions and sizes outside the screen's available area and must come back
// inside it, first through a direct call and then merely by being shown. All expected rectangles
// are worked out from the real screen, so the tests do not depend on its resolution. The colour
// tests then check the contrast formula at known points and the search for a readable text colour
// built on it.
TEST(WindowFit, AWindowIsShrunkAndMovedIntoTheScreenButNeverBelowItsMinimum) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  struct Case {
    QRect made;
    QSize minimum;
    QRect expected;
  };
  // The rows are: fits already and stays as it is, too large on both sides, off the top left, off
  // the right edge, and too wide even at its minimum. QRect::right() is left + width - 1, hence
  // the + 1: in an area 1920 wide from 0, right() is 1919 and a 300-wide window starts at 1620.
  const Case cases[] = {
      {QRect(area.topLeft() + QPoint(10, 20), QSize(300, 200)), {}, QRect(area.topLeft() + QPoint(10, 20), QSize(300, 200))},
      {QRect(5000, 5000, area.width() + 900, area.height() + 500), {}, area},
      {QRect(-400, -300, 300, 200), {}, QRect(area.topLeft(), QSize(300, 200))},
      {QRect(area.right() - 100, area.top(), 300, 200), {}, QRect(area.right() + 1 - 300, area.top(), 300, 200)},
      // Larger at its least than the screen: at the screen's corner, its least size kept.
      {QRect(50, 50, area.width() + 200, 100), QSize(area.width() + 100, 50),
       QRect(area.left(), 50, area.width() + 100, 100)},
  };
  for (const Case& c : cases) {
    QWidget w;
    // A row with {} has an invalid QSize and so leaves the widget's own minimum alone.
    if (c.minimum.isValid()) w.setMinimumSize(c.minimum);
    w.setGeometry(c.made);
    FitIntoScreen(&w, screen);
    EXPECT_EQ(w.geometry(), c.expected) << c.made.x() << "," << c.made.y() << " " << c.made.width() << "x" << c.made.height();
  }
}

TEST(WindowFit, EveryWindowShownAfterTheStartIsFitted) {
  FitEveryWindowOnShow();
  FitEveryWindowOnShow();  // once is enough
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget w;
  w.setGeometry(area.left() + 40, area.top() + 30, area.width() * 2, area.height() * 2);
  w.show();
  // The frame geometry includes the title bar and borders, so fitting only the inner area would
  // not be enough where the platform draws them.
  EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();
}

TEST(ColourContrast, RatiosAndTheLeastChangeThatReads) {
  // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21 at
  // most, and 1 for equal colours.
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  // A quarter of the way from white to black: 255 * 0.75 = 191.25, stored as 191.
  EXPECT_EQ(Blend(Qt::white, Qt::black, 0.25), QColor(191, 191, 191));
  struct Case {
    QColor text, back;
    bool kept;
  };
  // kept marks colours that already reach 4.5 and must come back unchanged. Grey 0x80 on white has
  // about 3.95 and must change, while 0x69 has about 5.5 and stays. In the last row text and
  // ground are equal, so there is no contrast to start from.
  const Case cases[] = {
      {QColor(0x69, 0x69, 0x69), Qt::white, true},  {QColor(0x8B, 0, 0), Qt::white, true},
      {QColor(0x80, 0x80, 0x80), Qt::white, false}, {QColor(0xFF, 0, 0), QColor(0xFF, 0xBF, 0xBF), false},
      {QColor(0x69, 0x69, 0x69), Qt::black, false}, {QColor(0x8B, 0, 0), Qt::black, false},
      {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), false},
  };
  for (const Case& c : cases) {
    const QColor readable = ReadableOn(c.text, c.back);
    EXPECT_GE(ContrastRatio(readable, c.back), 4.5) << c.text.name().toStdString() << " on " << c.back.name().toStdString();
    EXPECT_EQ(readable == c.text, c.kept) << c.text.name().toStdString() << " on " << c.back.name().toStdString();
    if (!c.kept) {
      // The upper bound stops a shortcut such as always answering black or white, which would read
      // well but lose the colour.
      EXPECT_LT(ContrastRatio(readable, c.back), 4.8) << "no further than it needs";
    }
  }
}

}  // namespace
}  // namespace zv
