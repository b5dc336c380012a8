// Through the real program: the start-up reads the web-service settings and installs the database
// window's web commands, and the top bar's account button makes the account window once.
#include "../shell_fixture.h"

#include "library/web/account_window.h"
#include "library/web/database_web_hooks.h"
#include "library/web/web_service_settings.h"

#include <QLabel>

#include <QPushButton>
#include <QUrl>

namespace zv::test {
namespace {

class WebAccountShellTest : public ShellTest {};

TEST_F(WebAccountShellTest, TheAccountButtonMakesTheAccountWindowOnce) {
  startWithManualEngine();
  EXPECT_TRUE(QUrl(WebService().BaseUrl).host().endsWith(".invalid"));  // nothing leaves the machine
  EXPECT_TRUE(static_cast<bool>(DatabaseWebHooks.Send));
  EXPECT_TRUE(static_cast<bool>(DatabaseWebHooks.Receive));
  EXPECT_TRUE(static_cast<bool>(DatabaseWebHooks.AbortExport));
  ASSERT_NE(wMainW->ButtonMyAccount, nullptr);
  EXPECT_EQ(wMainW->ButtonMyAccount->text(), "My Account");
  wMainW->ButtonMyAccount->click();
  ASSERT_NE(FormMyAccount, nullptr);
  TFormMyAccount* first = FormMyAccount;
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowTitle(), "VRKAccount");
  EXPECT_EQ(first->LabelAccountTitle->text(), "Welcome : Unregistered USER");
  first->close();
  wMainW->ButtonMyAccount->click();
  EXPECT_EQ(FormMyAccount, first);
  EXPECT_TRUE(first->isVisible());
  stopProcess();
}

}  // namespace
}  // namespace zv::test
