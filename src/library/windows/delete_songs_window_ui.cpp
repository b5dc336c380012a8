/*
 * Builds the delete window's controls: a header, the three choices and a row with two buttons,
 * stacked in the layout that Content() returns, with FinishLayout called once all are added.
 */
#include "library/windows/delete_songs_window.h"

#include "playback/gui/named_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv {

void TFormDeleteSongs::CreateControls() {
  setObjectName(QStringLiteral("FormDeleteSongs"));
  LabelHeader = MakeNamed<QLabel>(this, QStringLiteral("LabelHeader"), tr("Delete Songs..."));
  CheckCurrent = MakeNamed<QRadioButton>(this, QStringLiteral("CheckCurrent"));
  CheckSelected = MakeNamed<QRadioButton>(this, QStringLiteral("CheckSelected"));
  CheckAll = MakeNamed<QRadioButton>(this, QStringLiteral("CheckAll"));
  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), tr("Close [Esc]"));
  ButtonDelete = MakeNamed<QPushButton>(this, QStringLiteral("ButtonDelete"), tr("Delete [Return]"));
  // Without this, Return on a focused button would click that button; now it reaches
  // keyPressEvent, where Return means delete.
  ButtonClose->setAutoDefault(false);
  ButtonDelete->setAutoDefault(false);
  Content()->addWidget(LabelHeader);
  for (QRadioButton* r : {CheckCurrent, CheckSelected, CheckAll}) Content()->addWidget(r);
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonClose);
  row->addWidget(ButtonDelete);
  Content()->addLayout(row);
  FinishLayout();
}

}  // namespace zv
