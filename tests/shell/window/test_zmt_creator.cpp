// The package creator in the real program: the splash makes it, the main window's panel call shows it in
// place of the main window, and closing it gives the main window back.
#include "../shell_fixture.h"

#include "editor/zmt_window.h"
#include "shell/panels/panel_services.h"

#include <QApplication>
#include <QPushButton>

namespace zv {
namespace {

class ZmtCreatorStart : public test::ShellTest {};

TEST_F(ZmtCreatorStart, PanelCallShowsItAndClosingGivesTheMainWindowBack) {
  start();
  ASSERT_TRUE(splash->SequenceDone());
  ASSERT_NE(wMainW, nullptr);
  TFormZmt* form = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("FormZmt")) form = qobject_cast<TFormZmt*>(w);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isVisible());

  Panels().ShowZmtCreator();
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(wMainW->isVisible());
  EXPECT_TRUE(form->PanelClient->isHidden());

  form->ButtonClose->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(wMainW->isVisible());
}

}  // namespace
}  // namespace zv
