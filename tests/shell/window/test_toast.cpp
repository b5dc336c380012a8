// Toasts: shown under the top bars, hidden three seconds after the last notice, never by an older one.
#include "../fake_clock.h"
#include "../shell_fixture.h"

#include <QLabel>

namespace zv::test {
namespace {

using ToastTest = ShellTest;

TEST_F(ToastTest, ANoticeHidesAfterThreeSecondsUnlessANewerOneCame) {
  start();
  FakeClock clock;
  TwMainW& w = *wMainW;
  w.PanelExtended->hide();
  w.Warning("first");
  EXPECT_TRUE(w.PanelWarning->isVisible());
  EXPECT_EQ(w.PanelWarning->y(), w.PanelTop->mapTo(&w, QPoint(0, w.PanelTop->height())).y())
      << "directly under the top bar";
  EXPECT_EQ(w.PanelWarning->x(), (w.width() - 412) / 2);

  clock.advance(1000);
  w.Warning("second");
  clock.advance(2000);  // the first notice's three seconds
  EXPECT_TRUE(w.PanelWarning->isVisible()) << "the older notice does not hide the newer one";
  EXPECT_EQ(w.LabelWarning->text(), "second");
  clock.advance(999);
  EXPECT_TRUE(w.PanelWarning->isVisible());
  clock.advance(1);
  EXPECT_FALSE(w.PanelWarning->isVisible());

  w.Warning("third");
  WarningsSuppressed = true;
  clock.advance(1000);
  w.Warning("dropped");
  EXPECT_EQ(w.LabelWarning->text(), "third");
  clock.advance(2000);
  EXPECT_FALSE(w.PanelWarning->isVisible()) << "the earlier notice keeps its own three seconds";
  WarningsSuppressed = false;
}

}  // namespace
}  // namespace zv::test
