// Short notices on the main window.
#include "shell/main_window.h"

#include "playback/log.h"
#include "playback/shell_state.h"

#include <QLabel>

namespace zv {

void TwMainW::Warning(const QString& text) {
  if (WarningsSuppressed) return;
  ++FWarningSeq;
  LabelWarning->setText(text);
  PanelWarning->show();
  LogTag(QStringLiteral("Warning"), text);
}

}  // namespace zv
