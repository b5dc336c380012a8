// Painting straight into a window: it shows at once where nothing lies over the widget, and is refused,
// with nothing painted, wherever the window's own paint pass could show something else.
#include "lyrics/window_paint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <functional>

namespace zv::test {
namespace {

struct Plain : QWidget {
  QColor color;
  explicit Plain(QWidget* parent, QColor c) : QWidget(parent), color(c) { setAttribute(Qt::WA_OpaquePaintEvent); }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color); }
};

// A window of 400x300 with a panel at (50, 40) of 200x100 holding the target at (10, 10) of 120x60.
struct Scene {
  Scene() {
    window.resize(400, 300);
    panel->setGeometry(50, 40, 200, 100);
    target->setGeometry(10, 10, 120, 60);
  }
  void show() {
    window.show();
    QApplication::processEvents();
  }
  QRgb shownAt(QPoint inTarget) {
    const QPoint at = target->mapTo(&window, inTarget);
    return window.screen()->grabWindow(window.winId()).toImage().pixel(at);
  }
  bool paintRed(const QRegion& region) {
    return PaintIntoWindow(target, region, [&](QPainter& p) {
      for (const QRect& r : region) p.fillRect(r, Qt::red);
    });
  }

  Plain window{nullptr, Qt::white};
  Plain* panel = new Plain(&window, Qt::gray);
  Plain* target = new Plain(panel, Qt::blue);
};

TEST(WindowPaint, AnUncoveredRegionShowsAtOnceAndOnlyThere) {
  Scene scene;
  // A sibling stacked below the target, and a hidden one above it, change nothing.
  auto* below = new Plain(scene.panel, Qt::green);
  below->setGeometry(0, 0, 200, 100);
  below->stackUnder(scene.target);
  (new Plain(scene.panel, Qt::green))->setGeometry(0, 0, 200, 100);
  scene.panel->children().constLast()->setProperty("visible", false);
  scene.show();
  ASSERT_EQ(scene.shownAt({5, 5}), QColor(Qt::blue).rgb());
  ASSERT_TRUE(scene.paintRed(QRegion(0, 0, 20, 10) + QRect(100, 50, 20, 10)));
  EXPECT_EQ(scene.shownAt({5, 5}), QColor(Qt::red).rgb());
  EXPECT_EQ(scene.shownAt({110, 55}), QColor(Qt::red).rgb());
  EXPECT_EQ(scene.shownAt({50, 30}), QColor(Qt::blue).rgb());
  EXPECT_EQ(scene.shownAt({-5, -5}), QColor(Qt::green).rgb());  // the sibling below, around it
}

// A widget over the region that the caller names as drawn by its paint is no reason to refuse; any other
// still is.
TEST(WindowPaint, AWidgetOverItThatThePaintDrawsItselfIsLetBe) {
  Scene scene;
  auto* drawn = new Plain(scene.panel, Qt::green);
  drawn->setGeometry(100, 50, 50, 50);
  scene.show();
  const auto red = [](QPainter& p) { p.fillRect(100, 50, 20, 10, Qt::red); };
  EXPECT_TRUE(PaintIntoWindow(scene.target, QRect(100, 50, 20, 10), red, {drawn}));
  EXPECT_EQ(scene.shownAt({105, 55}), QColor(Qt::red).rgb());
  auto* other = new Plain(scene.panel, Qt::green);
  other->setGeometry(115, 62, 10, 10);
  other->show();
  EXPECT_FALSE(PaintIntoWindow(scene.target, QRect(100, 50, 20, 10), [](QPainter&) {}, {drawn}));
}

// The widgets over a widget, lowest first: a sibling over it before a widget over its parent; one below
// it, hidden, or beside the place asked about is none of them.
TEST(WindowPaint, TheWidgetsOverAWidgetComeLowestFirst) {
  Scene scene;
  auto* overParent = new Plain(&scene.window, Qt::green);
  overParent->setGeometry(150, 95, 20, 20);
  auto* sibling = new Plain(scene.panel, Qt::green);
  sibling->setGeometry(100, 50, 50, 50);
  auto* below = new Plain(scene.panel, Qt::green);
  below->setGeometry(0, 0, 200, 100);
  below->stackUnder(scene.target);
  (new Plain(scene.panel, Qt::green))->setGeometry(0, 0, 5, 5);  // beside the place
  auto* hidden = new Plain(scene.panel, Qt::green);
  hidden->setGeometry(0, 0, 200, 100);
  scene.show();
  hidden->hide();
  EXPECT_EQ(WidgetsOver(scene.target, QRect(90, 40, 30, 20)), (QList<QWidget*>{sibling, overParent}));
}

TEST(WindowPaint, ItIsRefusedWhereThePaintPassCouldShowSomethingElse) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    QRect region;
  };
  const Case cases[] = {
      {"a sibling over it", [](Scene& s) { (new Plain(s.panel, Qt::green))->setGeometry(100, 50, 50, 50); },
       QRect(100, 50, 20, 10)},
      {"a widget over its parent", [](Scene& s) { (new Plain(&s.window, Qt::green))->setGeometry(150, 95, 20, 20); },
       QRect(100, 50, 20, 10)},
      {"a child of its own", [](Scene& s) { (new Plain(s.target, Qt::green))->setGeometry(0, 0, 30, 30); },
       QRect(0, 0, 20, 10)},
      {"a region reaching outside it", [](Scene&) {}, QRect(110, 50, 20, 10)},
      {"a region its parent cuts off", [](Scene& s) { s.target->setGeometry(150, 10, 120, 60); },
       QRect(40, 0, 20, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    c.arrange(scene);
    scene.show();
    const QRgb before = scene.shownAt(c.region.topLeft());
    EXPECT_FALSE(scene.paintRed(c.region));
    EXPECT_EQ(scene.shownAt(c.region.topLeft()), before);
  }
  Scene hidden;
  EXPECT_FALSE(hidden.paintRed(QRect(0, 0, 20, 10))) << "a window not shown";
}

}  // namespace
}  // namespace zv::test
