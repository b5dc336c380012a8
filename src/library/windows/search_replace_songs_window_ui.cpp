/*
 * Builds the window's controls and lays them out, from the header through the form rows down to
 * the buttons. It only creates them: the combos stay empty until FormCreate fills them, and the
 * constructor connects the buttons, so CreateControls has to run before both.
 */
#include "library/windows/search_replace_songs_window.h"

#include "playback/gui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

void TFormSearchReplaceSongs::CreateControls() {
  setObjectName(QStringLiteral("FormSearchReplaceSongs"));
  LabelHeader = MakeNamed<QLabel>(this, QStringLiteral("LabelHeader"), tr("Search & Replace..."));
  LabelHeader->setTextFormat(Qt::PlainText);
  Content()->addWidget(LabelHeader);
  auto* form = new QFormLayout;
  EditSearch = MakeNamed<QLineEdit>(this, QStringLiteral("EditSearch"));
  EditReplace = MakeNamed<QLineEdit>(this, QStringLiteral("EditReplace"));
  ComboColumn = MakeNamed<QComboBox>(this, QStringLiteral("ComboColumn"));
  ComboWhere = MakeNamed<QComboBox>(this, QStringLiteral("ComboWhere"));
  CheckBoxCase = MakeNamed<QCheckBox>(this, QStringLiteral("CheckBoxCase"), tr("Case sensitive"));
  form->addRow(tr("Search"), EditSearch);
  form->addRow(tr("Replace"), EditReplace);
  form->addRow(tr("Column"), ComboColumn);
  form->addRow(tr("Where"), ComboWhere);
  form->addRow(CheckBoxCase);
  Content()->addLayout(form);
  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), tr("Close [Esc]"));
  // A doubled ampersand shows as a single one on a button; one alone would mark a shortcut letter.
  ButtonSearch = MakeNamed<QPushButton>(this, QStringLiteral("ButtonSearch"), tr("Search && Reaplace"));
  // An auto-default button in a dialog can be pressed by Enter; with this off, Enter in a text
  // field starts nothing.
  ButtonClose->setAutoDefault(false);
  ButtonSearch->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(ButtonClose);
  row->addWidget(ButtonSearch);
  Content()->addLayout(row);
  FinishLayout();
}

}  // namespace zv
