// The bars' labels that change while a song plays: a new beat or second does not lay the window out
// again, a text that needs more room still gets it, and in the running program the time label shows
// each second where it stood.
#include "../shell_fixture.h"

#include "shell/panels/steady_label_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace zv::test {
namespace {

// Counts the layout requests that reach a widget.
struct LayoutRequests : QObject {
  explicit LayoutRequests(QWidget* watched) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
  int count = 0;
};

TEST(SteadyLabelBoxTest, NewTextsReachTheLayoutOnlyWhenTheyNeedMoreRoom) {
  for (const bool boxed : {false, true}) {
    SCOPED_TRACE(boxed ? "in a box" : "a plain label");
    QWidget bar;
    auto* row = new QHBoxLayout(&bar);
    auto* beat = new QLabel(QStringLiteral("-"));
    beat->setMinimumWidth(beat->fontMetrics().horizontalAdvance(QStringLiteral("888:88")) + 4);
    row->addWidget(boxed ? static_cast<QWidget*>(new TSteadyLabelBox(beat)) : beat);
    row->addWidget(new QLabel(QStringLiteral("next")), 1);
    bar.resize(600, 40);
    bar.show();
    QCoreApplication::processEvents();
    const QRect place(beat->mapTo(&bar, QPoint()), beat->size());
    LayoutRequests requests(&bar);

    for (const char* text : {"1:1", "1:2", "12:4", "123:1"}) {
      beat->setText(QString::fromLatin1(text));
      QCoreApplication::processEvents();
      EXPECT_EQ(QRect(beat->mapTo(&bar, QPoint()), beat->size()), place) << text;
    }
    EXPECT_EQ(requests.count > 0, !boxed);

    const QString wide = QStringLiteral("a beat far wider than the room kept for it");
    beat->setText(wide);
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();  // the box's request, then the bar's
    EXPECT_GE(beat->width(), beat->fontMetrics().horizontalAdvance(wide)) << "the label got the room it asks for";
  }
}

class SteadyLabelsOnScreen : public ShellTest {};

TEST_F(SteadyLabelsOnScreen, TheTimeLabelShowsEachSecondWithoutLayingTheWindowOut) {
  start();
  ASSERT_NE(wMainW, nullptr);
  // Only this test writes the labels: the tick, which writes the bars' other labels once as it starts, rests,
  // and what the start-up still lays out is over first.
  wMainW->TimerEvent->stop();
  LayoutRequests bars(wMainW->PanelExtended);
  for (int settling = 0; settling < 50; ++settling) {
    bars.count = 0;
    QTest::qWait(100);
    if (bars.count == 0) break;
  }
  ASSERT_EQ(bars.count, 0) << "the bars did not settle";
  ASSERT_TRUE(wMainW->LabelTime->isVisible());
  const QRect place(wMainW->LabelTime->mapTo(wMainW, QPoint()), wMainW->LabelTime->size());
  for (const char* text : {"00:01", "00:02", "01:10", "-03:59"}) {
    wMainW->LabelTime->setText(QString::fromLatin1(text));  // as the tick writes it
    QCoreApplication::processEvents();
    EXPECT_EQ(wMainW->LabelTime->text(), QString::fromLatin1(text));
    EXPECT_EQ(QRect(wMainW->LabelTime->mapTo(wMainW, QPoint()), wMainW->LabelTime->size()), place) << text;
  }
  EXPECT_EQ(bars.count, 0);
}

}  // namespace
}  // namespace zv::test
