// The chord row while it slides: it shows the very pixels it had, and any change of its boxes, size or
// font shows at once instead of the picture taken before.
#include "shell/panels/chord_row.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QListWidgetItem>

#include <functional>

namespace zv::test {
namespace {

QImage Look(TChordRow& row) { return row.grab().toImage(); }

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

TEST_F(ChordRowTest, AFrozenRowShowsThePixelsItHad) {
  const QImage before = Look(row);
  row.Freeze();
  ASSERT_TRUE(row.Frozen());
  row.move(-30, 0);  // a step of the slide
  QApplication::processEvents();
  EXPECT_EQ(Look(row), before);
  row.Thaw();
  EXPECT_FALSE(row.Frozen());
  EXPECT_EQ(Look(row), before);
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
