/*
 * Creates the editor's widgets and stacks them: the songlist on top, then the form with name, sort
 * keys and flags, then the OK button. It runs from the constructor, which afterwards fills the
 * list and the combos and connects the signals, so nothing here may expect content in them.
 */
#include "library/windows/songlist_editor_window.h"

#include "playback/gui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

void TFormSonglistEditor::CreateControls() {
  setObjectName(QStringLiteral("FormSonglistEditor"));
  setWindowTitle(tr("SongLists Editor"));
  resize(452, 659);
  auto* outer = new QVBoxLayout(this);
  ListBoxSonglist = MakeNamed<QListWidget>(this, QStringLiteral("ListBoxSonglist"));
  ListBoxSonglist->setAlternatingRowColors(true);
  // Stretch 1 gives the list the spare height; the form and the button keep their own.
  outer->addWidget(ListBoxSonglist, 1);
  auto* form = new QFormLayout;
  EditName = MakeNamed<QLineEdit>(this, QStringLiteral("EditName"));
  form->addRow(tr("Name"), EditName);
  for (int k = 0; k < 3; ++k) {
    // Object names count from 1 while the arrays count from 0: index 0 is ComboSortField1.
    ComboSortField[k] = MakeNamed<QComboBox>(this, QStringLiteral("ComboSortField%1").arg(k + 1));
    ComboSortType[k] = MakeNamed<QComboBox>(this, QStringLiteral("ComboSortType%1").arg(k + 1));
    auto* row = new QHBoxLayout;
    row->addWidget(ComboSortField[k], 2);
    row->addWidget(ComboSortType[k], 1);
    form->addRow(tr("Sort Order"), row);
  }
  CheckStopAfter = MakeNamed<QCheckBox>(this, QStringLiteral("CheckStopAfter"), tr("Stop Song"));
  CheckMelody = MakeNamed<QCheckBox>(this, QStringLiteral("CheckMelody"), tr("Melody Off"));
  CheckRandom = MakeNamed<QCheckBox>(this, QStringLiteral("CheckRandom"), tr("Random Next"));
  CheckLoop = MakeNamed<QCheckBox>(this, QStringLiteral("CheckLoop"), tr("Loop"));
  for (QCheckBox* c : {CheckStopAfter, CheckMelody, CheckRandom, CheckLoop}) form->addRow(c);
  outer->addLayout(form);
  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), tr("OK"));
  // Keeps Enter in the name field from pressing OK and closing the dialog.
  ButtonClose->setAutoDefault(false);
  outer->addWidget(ButtonClose);
}

}  // namespace zv
