// The main window's account button.
#include "shell/window/main_window.h"

#include "library/web/account_window.h"

namespace zv {

void TwMainW::ButtonMyAccountClick() {
  if (FormMyAccount == nullptr) FormMyAccount = new TFormMyAccount(this);
  FormMyAccount->show();
  FormMyAccount->raise();
}

}  // namespace zv
