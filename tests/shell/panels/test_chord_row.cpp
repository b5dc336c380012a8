// The chord row while it slides: it shows the very pixels it had, and any change of its boxes, size or
// font shows at once instead of the picture taken before.
#include "shell/panels/chord_row.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QListWidgetItem>
#include <QVBoxLayout>

#include <functional>

namespace zv::test {
namespace {

QImage Look(TChordRow& row) { return row.grab().toImage(); }

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

struct ChordRowTest : ::testing::Test {
  ChordRowTest() {
    row.setFlow(QListView::LeftToRight);
    row.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const char* chord : {"C", "Am", "F", "G"}) (new QListWidgetItem(QString::fromLatin1(chord), &row))->setSizeHint(QSize(72, 32));
    row.resize(400, 40);
    row.show();
    QApplication::processEvents();
  }
  TChordRow row;
};

TEST_F(ChordRowTest, AFrozenRowShowsThePixelsItHadShiftedBySlide) {
  const QImage before = Look(row);
  row.Freeze();
  ASSERT_TRUE(row.Frozen());
  QApplication::processEvents();
  EXPECT_EQ(Look(row), before);
  row.SlideTo(-30);  // a step of the slide
  const QImage slid = Look(row);
  EXPECT_EQ(slid.copy(0, 0, 370, 40), before.copy(30, 0, 370, 40));
  row.Thaw();
  EXPECT_FALSE(row.Frozen());
  EXPECT_EQ(Look(row), before);
}

// In a panel, each step looks as the row itself moved there would: slid into the panel's margin on the
// left, the panel's own background on the right where the row has left.
TEST(ChordRowInPanelTest, ASlideStepLooksAsTheRowMovedThere) {
  QWidget panel;
  QPalette green = panel.palette();
  green.setColor(QPalette::Window, QColor(0, 90, 0));
  panel.setPalette(green);
  panel.setAutoFillBackground(true);
  auto* lines = new QVBoxLayout(&panel);
  lines->setContentsMargins(12, 8, 12, 8);
  auto* row = new TChordRow;
  row->setFlow(QListView::LeftToRight);
  row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  row->setFixedHeight(40);
  for (const char* chord : {"C", "Am", "F", "G", "Em"}) (new QListWidgetItem(QString::fromLatin1(chord), row))->setSizeHint(QSize(72, 32));
  lines->addWidget(row);
  lines->addStretch(1);
  panel.resize(424, 120);
  panel.show();
  QApplication::processEvents();
  const QPoint place = row->pos();

  for (const int dx : {-5, -30, -72}) {
    row->Freeze();
    row->SlideTo(dx);
    const QImage sliding = panel.grab().toImage();
    row->Thaw();
    QApplication::processEvents();
    row->move(place.x() + dx, place.y());  // the row itself moved by as much, until the layout runs again
    const QImage moved = panel.grab().toImage();
    row->move(place);
    EXPECT_LE(DifferentPixels(sliding, moved), 4) << "slid by " << dx << ": more than the frame's corners differ";
    EXPECT_EQ(sliding.pixelColor(panel.width() - 12 - 2, place.y() + 20), QColor(0, 90, 0)) << "slid by " << dx;
  }
}

TEST_F(ChordRowTest, AChangeWhileFrozenIsShownAtOnce) {
  struct Case {
    const char* what;
    std::function<void(TChordRow&)> change;
  };
  const Case cases[] = {
      {"a box's chord", [](TChordRow& r) { r.item(1)->setText(QStringLiteral("Dm")); }},
      {"the row's size", [](TChordRow& r) { r.resize(300, 40); }},
      {"the boxes' font",
       [](TChordRow& r) {
         QFont bigger = r.font();
         bigger.setPointSizeF(bigger.pointSizeF() * 2);
         r.setFont(bigger);
       }},
  };
  for (const Case& c : cases) {
    row.Freeze();
    ASSERT_TRUE(row.Frozen()) << c.what;
    const QImage frozen = Look(row);
    c.change(row);
    QApplication::processEvents();
    EXPECT_FALSE(row.Frozen()) << c.what;
    EXPECT_NE(Look(row), frozen) << c.what;
  }
}

TEST_F(ChordRowTest, AHiddenRowIsNotFrozen) {
  row.Freeze();
  row.hide();
  EXPECT_FALSE(row.Frozen()) << "hidden while frozen";
  row.Freeze();
  EXPECT_FALSE(row.Frozen()) << "frozen while hidden";
}

}  // namespace
}  // namespace zv::test
