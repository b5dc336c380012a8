/*
 * Builds the grid options window: the column list on top, the properties of the chosen column
 * below it, then the row of buttons. The colour chooser is built last as a separate hidden panel.
 * Lists and colour buttons are left empty here and are filled later by FormCreate and
 * SetButtonColor.
 */
#include "library/windows/grid_options_window.h"

#include "playback/gui/named_widget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

void TFormGridOptions::CreateControls() {
  setObjectName(QStringLiteral("FormGridOptions"));
  setWindowTitle(tr("Grid Options"));
  resize(452, 557);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(tr("Columns..."), this));
  ListBoxColumns = MakeNamed<QListWidget>(this, QStringLiteral("ListBoxColumns"));
  // The fixed height keeps the list at 260 however tall the window gets; longer column lists
  // scroll.
  ListBoxColumns->setFixedHeight(260);
  ListBoxColumns->setAlternatingRowColors(true);
  outer->addWidget(ListBoxColumns);
  auto* props = new QGroupBox(tr("Properties..."), this);
  auto* pl = new QVBoxLayout(props);
  auto* r1 = new QHBoxLayout;
  r1->addWidget(new QLabel(tr("Background"), props));
  ButtonColorBack = MakeNamed<QPushButton>(props, QStringLiteral("ButtonColorBack"));
  r1->addWidget(ButtonColorBack, 1);
  auto* r2 = new QHBoxLayout;
  r2->addWidget(new QLabel(tr("Foreground"), props));
  ButtonColorFore = MakeNamed<QPushButton>(props, QStringLiteral("ButtonColorFore"));
  r2->addWidget(ButtonColorFore, 1);
  CheckBoxVisible = MakeNamed<QCheckBox>(props, QStringLiteral("CheckBoxVisible"), tr("Visible"));
  pl->addLayout(r1);
  pl->addLayout(r2);
  pl->addWidget(CheckBoxVisible);
  outer->addWidget(props);
  auto* buttons = new QHBoxLayout;
  ButtonReset = MakeNamed<QPushButton>(this, QStringLiteral("ButtonReset"), tr("Default"));
  ButtonOk = MakeNamed<QPushButton>(this, QStringLiteral("ButtonOk"), tr("Ok"));
  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), tr("Close"));
  for (QPushButton* b : {ButtonReset, ButtonOk, ButtonClose}) {
    // Keeps Return from clicking whichever button has the focus, so that it reaches keyPressEvent
    // and means Ok.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  outer->addLayout(buttons);

  // Not added to `outer`: the panel lies over the other controls, and openChooser gives it its
  // geometry. It needs the filled background, or the controls beneath would show through.
  PanelColor = MakeNamed<QFrame>(this, QStringLiteral("PanelColor"));
  PanelColor->setAutoFillBackground(true);
  auto* cl = new QVBoxLayout(PanelColor);
  ListBoxColor = MakeNamed<QListWidget>(PanelColor, QStringLiteral("ListBoxColor"));
  // Only the colour list stretches, so the two buttons stay at the bottom edge of the panel.
  cl->addWidget(ListBoxColor, 1);
  auto* cb = new QHBoxLayout;
  ButtonColorOk = MakeNamed<QPushButton>(PanelColor, QStringLiteral("ButtonColorOk"), tr("Ok"));
  ButtonColorCancel = MakeNamed<QPushButton>(PanelColor, QStringLiteral("ButtonColorCancel"), tr("Cancel"));
  ButtonColorOk->setAutoDefault(false);
  ButtonColorCancel->setAutoDefault(false);
  cb->addWidget(ButtonColorOk);
  cb->addWidget(ButtonColorCancel);
  cl->addLayout(cb);
  PanelColor->hide();
}

}  // namespace zv
