// The widgets of the web-sync options window.
#include "library/web/web_sync_options_window.h"

#include "playback/gui/named_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zv {

// Runs once from the constructor, before FormCreate(), which replaces the placeholder texts set
// here and fills the labels left empty. Creation, grid placement and signal connections follow in
// that order, since the later steps use the pointers stored by the first.
void TFormWebSyncroOptions::CreateControls() {
  setWindowTitle(QStringLiteral("Web Syncro Options"));
  auto* grid = new QGridLayout(this);
  // Kept in a local only, as its text does not change after this.
  auto* header = MakeNamed<QLabel>(this, QStringLiteral("LabelHeader"), QStringLiteral("Web Syncro Options"));
  LabelPathTitle = MakeNamed<QLabel>(this, QStringLiteral("LabelPathTitle"), QStringLiteral("Local destination path:"));
  LabelPath = MakeNamed<QLabel>(this, QStringLiteral("LabelPath"));
  ButtonPath = MakeNamed<QPushButton>(this, QStringLiteral("ButtonPath"), QStringLiteral("[...]"));
  ButtonReset = MakeNamed<QPushButton>(this, QStringLiteral("ButtonReset"), QStringLiteral("Default"));
  ButtonReset->setToolTip(QStringLiteral("Set path to default"));
  Label1 = MakeNamed<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Disk info:"));
  LabelDiskInfo = MakeNamed<QLabel>(this, QStringLiteral("LabelDiskInfo"));
  ProgressBarDisk = MakeNamed<QProgressBar>(this, QStringLiteral("ProgressBarDisk"));
  Label2 = MakeNamed<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Used online space:"));
  LabelFreeSpace = MakeNamed<QLabel>(this, QStringLiteral("LabelFreeSpace"), QStringLiteral("<empty disk>"));
  ProgressBarWeb = MakeNamed<QProgressBar>(this, QStringLiteral("ProgressBarWeb"));
  ButtonAccountManager = MakeNamed<QPushButton>(this, QStringLiteral("ButtonAccountManager"), QStringLiteral("Account settings"));
  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), QStringLiteral("Close"));
  // Both bars are fed percentages, so their range must be 0 to 100; QProgressBar ignores a value
  // outside its range. Their own text is off because the label above each bar gives the amounts in
  // MB.
  for (QProgressBar* bar : {ProgressBarDisk, ProgressBarWeb}) {
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
  }
  // A long folder path wraps onto more lines instead of forcing the window wider.
  LabelPath->setWordWrap(true);
  // The grid has three columns. Full-width rows span all three, while row 2 holds the path with
  // its two buttons and row 9 leaves the middle column empty between its buttons.
  grid->addWidget(header, 0, 0, 1, 3);
  grid->addWidget(LabelPathTitle, 1, 0, 1, 3);
  grid->addWidget(LabelPath, 2, 0);
  grid->addWidget(ButtonPath, 2, 1);
  grid->addWidget(ButtonReset, 2, 2);
  grid->addWidget(Label1, 3, 0, 1, 3);
  grid->addWidget(LabelDiskInfo, 4, 0, 1, 3);
  grid->addWidget(ProgressBarDisk, 5, 0, 1, 3);
  grid->addWidget(Label2, 6, 0, 1, 3);
  grid->addWidget(LabelFreeSpace, 7, 0, 1, 3);
  grid->addWidget(ProgressBarWeb, 8, 0, 1, 3);
  grid->addWidget(ButtonAccountManager, 9, 0);
  grid->addWidget(ButtonClose, 9, 2);
  // The window is the receiver, so Qt drops these connections when it is destroyed. The handlers
  // take no argument, and the checked flag of clicked() is discarded.
  connect(ButtonPath, &QPushButton::clicked, this, &TFormWebSyncroOptions::ButtonPathClick);
  connect(ButtonReset, &QPushButton::clicked, this, &TFormWebSyncroOptions::ButtonResetClick);
  connect(ButtonAccountManager, &QPushButton::clicked, this, &TFormWebSyncroOptions::ButtonAccountManagerClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormWebSyncroOptions::ButtonCloseClick);
}

}  // namespace zv
