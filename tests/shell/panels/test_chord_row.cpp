// The chord row while it slides: it shows the very pixels it had, and any change of its boxes, size or
// font shows at once instead of the picture taken before. Refilled after a slide, it shows its new boxes
// as it would itself, and the next slide starts from that picture without drawing the row again.
#include "shell/panels/chord_row.h"

#include "../tick/on_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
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

// A green panel of 424x120 with margins of 12 and 8 around a row of five chord boxes at its top, shown.
struct ChordRowInPanelTest : ::testing::Test {
  ChordRowInPanelTest() {
    QPalette green = panel.palette();
    green.setColor(QPalette::Window, QColor(0, 90, 0));
    panel.setPalette(green);
    panel.setAutoFillBackground(true);
    auto* lines = new QVBoxLayout(&panel);
    lines->setContentsMargins(12, 8, 12, 8);
    row->setFlow(QListView::LeftToRight);
    row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->setFixedHeight(40);
    for (const char* chord : {"C", "Am", "F", "G", "Em"})
      (new QListWidgetItem(QString::fromLatin1(chord), row))->setSizeHint(QSize(72, 32));
    lines->addWidget(row);
    lines->addStretch(1);
    panel.resize(424, 120);
  }
  void show() {
    panel.show();
    QApplication::processEvents();
  }
  QWidget panel;
  TChordRow* row = new TChordRow(&panel);
};

// In a panel, each step looks as the row itself moved there would: slid into the panel's margin on the
// left, the panel's own background on the right where the row has left.
TEST_F(ChordRowInPanelTest, ASlideStepLooksAsTheRowMovedThere) {
  show();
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

// The steps of a slide paint straight into the window, a widget over the row included (the panel's corner
// arrow lies over its first box): the window shows what it shows with the row itself moved there, and the
// widget over it is not painted again at each step (it is drawn into the steps' picture as the row
// freezes), from a thawed row or a refilled one.
TEST_F(ChordRowInPanelTest, AStepUnderAWidgetShowsInTheWindowAsTheRowMovedThere) {
  auto* arrow = new QLabel(QStringLiteral("\u25B2"), &panel);
  arrow->setAlignment(Qt::AlignCenter);
  arrow->setGeometry(0, 0, 49, 39);
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      count += e->type() == QEvent::Paint;
      return false;
    }
  } arrowPaints;
  show();
  const QPoint place = row->pos();
  for (const bool refilled : {false, true}) {
    for (const int dx : {-5, -30, -72}) {
      if (refilled) {  // the slide before ended, and the row shows as its picture again
        row->Freeze();
        row->SlideTo(-72);
        row->Refill([] {});
        QApplication::processEvents();
      }
      row->Freeze();
      arrowPaints.count = 0;
      arrow->installEventFilter(&arrowPaints);
      row->SlideTo(dx);
      arrow->removeEventFilter(&arrowPaints);
      const QImage sliding = OnScreen(&panel);
      row->Thaw();
      row->move(place.x() + dx, place.y());  // the row itself moved by as much, until the layout runs again
      panel.repaint();
      const QImage moved = OnScreen(&panel);
      row->move(place);
      QApplication::processEvents();
      EXPECT_EQ(arrowPaints.count, 0) << "slid by " << dx << (refilled ? ", refilled" : "");
      EXPECT_LE(DifferentPixels(sliding, moved), 4) << "slid by " << dx << (refilled ? ", refilled" : "");
    }
  }
}

// Counts the paints that draw the row's boxes, on screen or into a picture (a frozen row's are let go).
struct BoxPaints : QObject {
  explicit BoxPaints(TChordRow& row) : row_(row) { row.viewport()->installEventFilter(this); }
  ~BoxPaints() override { row_.viewport()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    paints += e->type() == QEvent::Paint && !row_.Frozen();
    return false;
  }
  TChordRow& row_;
  int paints = 0;
};

TEST_F(ChordRowInPanelTest, ARefilledRowShowsItsNewBoxesAndSlidesOnFromThatPicture) {
  show();
  const QStringList next{"Am", "F", "G", "Em", "D"};
  const auto fill = [&] {
    for (int i = 0; i < row->count(); ++i) row->item(i)->setText(next[i]);
  };

  row->Freeze();
  row->SlideTo(-72);
  BoxPaints count(*row);
  row->Refill(fill);
  QApplication::processEvents();
  EXPECT_TRUE(row->Frozen()) << "the row shows as its picture until the next slide";
  EXPECT_EQ(count.paints, 1) << "the new boxes are drawn once";
  EXPECT_EQ(row->item(0)->text(), "Am");
  const QImage refilled = panel.grab().toImage();

  row->Freeze();
  row->SlideTo(-30);
  EXPECT_EQ(count.paints, 1) << "the slide starts from the refilled picture";
  const QImage sliding = panel.grab().toImage();
  row->Thaw();
  QApplication::processEvents();
  EXPECT_EQ(panel.grab().toImage(), refilled) << "the picture shows what the row itself shows";
  const QPoint place = row->pos();
  row->move(place.x() - 30, place.y());
  EXPECT_LE(DifferentPixels(sliding, panel.grab().toImage()), 4) << "the refilled row slides as the row itself moved";
  row->move(place);

  row->Refill(fill);  // not frozen: a plain change
  EXPECT_FALSE(row->Frozen());
}

TEST_F(ChordRowTest, AChangeWhileFrozenIsShownAtOnce) {
  struct Case {
    const char* what;
    std::function<void(TChordRow&)> change;
  };
  const Case cases[] = {
      {"a box's chord", [](TChordRow& r) { r.item(1)->setText(r.item(1)->text() == "Dm" ? "Em" : "Dm"); }},
      {"the row's size", [](TChordRow& r) { r.resize(r.width() == 300 ? 400 : 300, 40); }},
      {"a box hidden or shown", [](TChordRow& r) { r.item(0)->setHidden(!r.item(0)->isHidden()); }},
      {"the boxes' font",
       [](TChordRow& r) {
         QFont other = r.font();
         other.setPointSizeF(other.pointSizeF() * (other.pointSizeF() > 20 ? 0.5 : 2));
         r.setFont(other);
       }},
  };
  for (const bool refilled : {false, true}) {
    for (const Case& c : cases) {
      row.Freeze();
      if (refilled) row.Refill([] {});
      ASSERT_TRUE(row.Frozen()) << c.what;
      const QImage frozen = Look(row);
      c.change(row);
      QApplication::processEvents();
      EXPECT_FALSE(row.Frozen()) << c.what << (refilled ? ", refilled" : "");
      EXPECT_NE(Look(row), frozen) << c.what << (refilled ? ", refilled" : "");
    }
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
