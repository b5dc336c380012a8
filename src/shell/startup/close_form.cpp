/*
 * Builds a small frameless yes/no dialog, centres it over the main window at each show and ends it
 * with ResultYes or the ordinary rejected result. YES clears ConfirmExit before the dialog ends,
 * so whoever receives the result already sees it cleared.
 */
#include "shell/startup/close_form.h"

#include "playback/messages/messages.h"
#include "playback/state/shell_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

TCloseForm::TCloseForm(QWidget* mainWindow) : QDialog(mainWindow) {
  setObjectName(QStringLiteral("CloseForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(240, 110);
  setStyleSheet(QStringLiteral("QDialog { background-color: #282828; } QLabel { color: white; }"));

  LabelPexit = new QLabel(this);
  LabelPexit->setObjectName(QStringLiteral("LabelPexit"));
  LabelPexit->setAlignment(Qt::AlignCenter);
  LabelPexit->setWordWrap(true);
  QFont font = LabelPexit->font();
  font.setPointSize(16);
  LabelPexit->setFont(font);

  ButtonExitNow = new QPushButton(QStringLiteral("YES"), this);
  ButtonExitNow->setObjectName(QStringLiteral("ButtonExitNow"));
  ButtonExitCancel = new QPushButton(QStringLiteral("NO"), this);
  ButtonExitCancel->setObjectName(QStringLiteral("ButtonExitCancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonExitNow);
  buttons->addWidget(ButtonExitCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelPexit);
  layout->addLayout(buttons);

  connect(ButtonExitNow, &QPushButton::clicked, this, &TCloseForm::ButtonExitNowClick);
  connect(ButtonExitCancel, &QPushButton::clicked, this, &TCloseForm::ButtonExitCancelClick);
}

void TCloseForm::showEvent(QShowEvent* event) {
  if (QWidget* main = parentWidget()) {
    // Half of each width is used: a window at left 100, 1000 wide, puts this 240 wide dialog at
    // 100 + 500 - 120 = 480.
    const QRect m = main->geometry();
    move(m.left() + m.width() / 2 - width() / 2, m.top() + m.height() / 2 - height() / 2);
  }
  LabelPexit->setText(Messages[5]);
  QDialog::showEvent(event);
}

void TCloseForm::ButtonExitNowClick() {
  ConfirmExit = false;
  // ResultYes is not QDialog::Accepted, so callers must compare with ResultYes.
  done(ResultYes);
}

// QDialog also calls reject for the Escape key, so Escape means NO.
void TCloseForm::ButtonExitCancelClick() { reject(); }

}  // namespace zv
