/*
 * Builds the copy/move window's widgets and stacks them in Content() from top to bottom: header,
 * songlist picker, song choice, operation and buttons. Each radio pair has its own group box as
 * parent, because Qt makes sibling radio buttons exclusive per parent, so the song choice and the
 * operation stay independent. FinishLayout() runs last, once the rows are in place.
 */
#include "library/windows/copy_move_songs_window.h"

#include "playback/gui/named_widget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv {

void TFormCopyMoveSongs::CreateControls() {
  setObjectName(QStringLiteral("FormCopyMoveSongs"));
  LabelHeader = MakeNamed<QLabel>(this, QStringLiteral("LabelHeader"), tr("New Songslist..."));
  Content()->addWidget(LabelHeader);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(tr("Songlist"), this));
  ComboSonglist = MakeNamed<QComboBox>(this, QStringLiteral("ComboSonglist"));
  listRow->addWidget(ComboSonglist, 1);
  Content()->addLayout(listRow);

  auto* which = new QGroupBox(tr("Which Songs..."), this);
  auto* wl = new QVBoxLayout(which);
  // The radio buttons get no caption here; a separate label beside each one holds the text, and
  // neither is checked in this method.
  CheckSelected = MakeNamed<QRadioButton>(which, QStringLiteral("CheckSelected"));
  LabelSelected = MakeNamed<QLabel>(which, QStringLiteral("LabelSelected"));
  CheckAll = MakeNamed<QRadioButton>(which, QStringLiteral("CheckAll"));
  LabelAll = MakeNamed<QLabel>(which, QStringLiteral("LabelAll"));
  auto* r1 = new QHBoxLayout;
  r1->addWidget(CheckSelected);
  r1->addWidget(LabelSelected, 1);
  auto* r2 = new QHBoxLayout;
  r2->addWidget(CheckAll);
  r2->addWidget(LabelAll, 1);
  wl->addLayout(r1);
  wl->addLayout(r2);
  Content()->addWidget(which);

  auto* op = new QGroupBox(tr("Operation..."), this);
  auto* ol = new QHBoxLayout(op);
  CheckCopy = MakeNamed<QRadioButton>(op, QStringLiteral("CheckCopy"), tr("Copy"));
  CheckMove = MakeNamed<QRadioButton>(op, QStringLiteral("CheckMove"), tr("Move"));
  // Copy is the preset operation, so the pair starts with exactly one button checked.
  CheckCopy->setChecked(true);
  ol->addWidget(CheckCopy);
  ol->addWidget(CheckMove);
  Content()->addWidget(op);

  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), tr("Close [Esc]"));
  ButtonOk = MakeNamed<QPushButton>(this, QStringLiteral("ButtonOk"), tr("Copy/Move [Return]"));
  // Turning off auto-default keeps a focused button from taking Return through Qt's auto-default
  // behaviour.
  ButtonClose->setAutoDefault(false);
  ButtonOk->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonClose);
  row->addWidget(ButtonOk);
  Content()->addLayout(row);
  FinishLayout();
}

}  // namespace zv
