// Short notices on the main window: shown at once, hidden three seconds after the last one.
#include "shell/window/main_window.h"

#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/state/shell_state.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace zv {

namespace {
constexpr int kWarningShownMs = 3000;
constexpr int kDesignedWidth = 412;
}  // namespace

void TwMainW::Warning(const QString& text) {
  if (WarningsSuppressed) return;
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  LabelWarning->setText(shown);
  // As wide as its longest line (at least the designed width, at most the window's) and as high as its
  // lines, so that every line shows.
  const QMargins m = PanelWarning->layout()->contentsMargins();
  const int frame = m.left() + m.right();
  const QFontMetrics metrics(LabelWarning->font());
  int widest = 0;
  for (const QString& line : shown.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int labelWidth = std::clamp(widest + 8, kDesignedWidth - frame, std::max(kDesignedWidth, width() - 40) - frame);
  PanelWarning->resize(labelWidth + frame, LabelWarning->heightForWidth(labelWidth) + m.top() + m.bottom());
  // Centred just under the top bars (the extended bar when it shows).
  QWidget* bars = PanelExtended->isVisible() ? PanelExtended : PanelTop;
  const int top = bars->mapTo(this, QPoint(0, bars->height())).y();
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
