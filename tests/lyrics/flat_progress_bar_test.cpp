// The flat bar: what an animation paints, what code sets, and that nothing under it is painted again.
#include "lyrics/flat_progress_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>

namespace zv::test {
namespace {

// The share of the bar's width painted in the highlight colour.
double FilledShare(TFlatProgressBar& bar) {
  QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
  bar.render(&image);
  const QRgb lit = bar.palette().color(QPalette::Highlight).rgb();
  int filled = 0;
  for (int x = 0; x < image.width(); ++x) filled += image.pixel(x, image.height() / 2) == lit;
  return double(filled) / image.width();
}

TEST(FlatProgressBar, AnimationsPaintTheirValueAndCodeSetsItsOwn) {
  TFlatProgressBar& bar = *MakeFlatBar(nullptr, QStringLiteral("Bar"));
  bar.resize(200, 8);
  bar.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(bar.testAttribute(Qt::WA_OpaquePaintEvent));  // still opaque once the style polished it

  bar.setValue(100);
  QPropertyAnimation run(&bar, "paintedValue");
  run.setStartValue(100);
  run.setEndValue(0);
  run.setDuration(1000);
  run.start();
  run.setCurrentTime(750);
  struct Case {
    const char* what;
    int paints;
    int value;
  };
  const auto check = [&](const Case& c) {
    EXPECT_EQ(bar.paintedValue(), c.paints) << c.what;
    EXPECT_EQ(bar.value(), c.value) << c.what;
    EXPECT_NEAR(FilledShare(bar), std::max(c.paints, 0) / 100.0, 0.01) << c.what;
  };
  check({"a quarter of the run left", 25, 100});
  run.stop();
  bar.setValue(60);
  check({"code set a value after the run", 60, 60});
  bar.setPaintedValue(10);
  bar.reset();  // out of range: nothing to show
  check({"reset after a painted value", -1, -1});
  delete &bar;
}

// Each step paints only the columns that changed: what is on screen stays the whole bar drawn afresh.
TEST(FlatProgressBar, TheStepsOnScreenAreTheWholeBar) {
  TFlatProgressBar& bar = *MakeFlatBar(nullptr, QStringLiteral("Bar"));
  bar.resize(203, 8);
  bar.show();
  bar.setValue(100);
  QApplication::processEvents();
  QPropertyAnimation run(&bar, "paintedValue");
  run.setStartValue(100);
  run.setEndValue(0);
  run.setDuration(1000);
  run.start();
  run.pause();
  for (int ms : {0, 7, 10, 333, 334, 500, 990, 1000}) {
    run.setCurrentTime(ms);
    QApplication::processEvents();
    const QImage shown = bar.screen()->grabWindow(bar.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull()) << ms;
    EXPECT_EQ(shown, whole) << "at " << ms << " ms";
  }
  delete &bar;
}

}  // namespace
}  // namespace zv::test
