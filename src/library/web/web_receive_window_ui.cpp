// The widgets of the receive window.
#include "library/web/web_receive_window.h"

#include "playback/gui/named_widget.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

// Each widget and timer is a child of the window and is freed with it. The timers are only set up
// here: the constructor starts TimerOperation, whose handler starts TimerEvents.
void TformDownloadGeneric::CreateControls() {
  setWindowTitle(QStringLiteral("File Download"));
  // Changing a flag hides a visible window, so this has to come before the constructor's show().
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* layout = new QVBoxLayout(this);
  LabelTitle = MakeNamed<QLabel>(this, QStringLiteral("LabelTitle"));
  LabelTitle->setStyleSheet(QStringLiteral("color: #d4af37; font-weight: bold;"));
  ProgressBar1 = MakeNamed<QProgressBar>(this, QStringLiteral("ProgressBar1"));
  // Matches the whole percentages kept in DownloadProgressSimple.
  ProgressBar1->setRange(0, 100);
  LabelBottomInfo = MakeNamed<QLabel>(this, QStringLiteral("LabelBottomInfo"), QStringLiteral("Download files from server"));
  ButtonAbort = MakeNamed<QPushButton>(this, QStringLiteral("ButtonAbort"), QStringLiteral("Abort"));
  // Stays disabled until the receive begins, since the first step clears ReceiveAbort and an
  // earlier press would be lost.
  ButtonAbort->setEnabled(false);
  buttonclose = MakeNamed<QPushButton>(this, QStringLiteral("buttonclose"), QStringLiteral("Finished"));
  buttonclose->hide();
  layout->addWidget(LabelTitle);
  layout->addWidget(ProgressBar1);
  layout->addWidget(LabelBottomInfo);
  layout->addWidget(ButtonAbort);
  layout->addWidget(buttonclose);
  TimerOperation = MakeNamed<QTimer>(this, QStringLiteral("TimerOperation"));
  // The delay is read now, so a changed StartDelayMs affects only windows created afterwards.
  TimerOperation->setInterval(StartDelayMs);
  TimerOperation->setSingleShot(true);
  TimerEvents = MakeNamed<QTimer>(this, QStringLiteral("TimerEvents"));
  // Texts, progress and the request to close are seen up to half a second late.
  TimerEvents->setInterval(500);
  connect(TimerOperation, &QTimer::timeout, this, &TformDownloadGeneric::TimerOperationTimer);
  connect(TimerEvents, &QTimer::timeout, this, &TformDownloadGeneric::TimerEventsTimer);
  connect(ButtonAbort, &QPushButton::clicked, this, &TformDownloadGeneric::ButtonAbortClick);
  connect(buttonclose, &QPushButton::clicked, this, &TformDownloadGeneric::Finished);
}

}  // namespace zv
