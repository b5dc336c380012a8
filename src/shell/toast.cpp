// Short notices on the main window: shown at once, hidden three seconds after the last one.
#include "shell/main_window.h"

#include "playback/log.h"
#include "playback/shell_state.h"
#include "playback/delayed_call.h"

#include <QLabel>

namespace zv {

namespace {
constexpr int kWarningShownMs = 3000;
}  // namespace

void TwMainW::Warning(const QString& text) {
  if (WarningsSuppressed) return;
  LabelWarning->setText(text);
  // Centred just under the top bars.
  const int top = PanelTop->height() + (PanelExtended->isVisible() ? PanelExtended->height() : 0);
  PanelWarning->move((width() - PanelWarning->width()) / 2, top);
  PanelWarning->raise();
  PanelWarning->show();
  const int seq = ++FWarningSeq;
  LogTag(QStringLiteral("Warning"), text);
  CallLater(this, kWarningShownMs, [this, seq] { HideWarning(seq); });
}

void TwMainW::HideWarning(int seq) {
  if (seq == FWarningSeq) PanelWarning->hide();  // a newer notice hides itself later
}

}  // namespace zv
