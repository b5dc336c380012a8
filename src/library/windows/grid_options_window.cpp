/*
 * Edits the column properties of the database window in place, so changes go straight into
 * db_.ColumnProps() and leaving without Ok has to put them back. The controls show one column at a
 * time; FLastIndex names it, and StoreColumnEdits writes the controls back to it when another row
 * is chosen or Ok is pressed. Colours are picked in PanelColor, an overlay that covers the window
 * and that Escape or a close request dismisses first. Ok, Default and Close each set done_ before
 * the dialog ends.
 */
#include "library/windows/grid_options_window.h"

#include "library/windows/column_prop.h"
#include "library/windows/database_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

namespace zv {

TFormGridOptions::TFormGridOptions(TFormDB& db) : QDialog(&db), db_(db) {
  // The window deletes itself when closed, so it must be created with new and not be used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  // Runs before the signals are connected, so filling the lists triggers no slots; that is why
  // FormCreate calls ListBoxColumnsChange itself.
  FormCreate();
  connect(ListBoxColumns, &QListWidget::currentRowChanged, this, &TFormGridOptions::ListBoxColumnsChange);
  connect(ButtonColorBack, &QPushButton::clicked, this, &TFormGridOptions::ButtonColorBackClick);
  connect(ButtonColorFore, &QPushButton::clicked, this, &TFormGridOptions::ButtonColorForeClick);
  connect(ButtonColorOk, &QPushButton::clicked, this, &TFormGridOptions::ButtonColorOkClick);
  connect(ButtonColorCancel, &QPushButton::clicked, this, &TFormGridOptions::ButtonColorCancelClick);
  connect(ListBoxColor, &QListWidget::itemDoubleClicked, this, &TFormGridOptions::ButtonColorOkClick);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormGridOptions::ButtonOkClick);
  connect(ButtonReset, &QPushButton::clicked, this, &TFormGridOptions::ButtonResetClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormGridOptions::ButtonCloseClick);
}

void TFormGridOptions::FormCreate() {
  const QList<TColumnProp>& props = db_.ColumnProps();
  original_ = props;
  for (const TColumnProp& p : props) {
    auto* item = new QListWidgetItem(p.Header, ListBoxColumns);
    item->setData(Qt::UserRole, p.Index);
  }
  for (const QString& name : QColor::colorNames()) {
    QPixmap swatch(32, 16);
    swatch.fill(QColor(name));
    auto* item = new QListWidgetItem(QIcon(swatch), name, ListBoxColor);
    item->setData(Qt::UserRole, QColor(name).rgba());
  }
  // Equal to the row selected next, so the first ListBoxColumnsChange only loads; otherwise it
  // would store the still empty controls into a column.
  FLastIndex = 0;
  ListBoxColumns->setCurrentRow(0);
  ListBoxColumnsChange();
  ButtonColorCancel->setFixedWidth(width() / 3);
  ApplyScaleFactor(this, db_.FScaleFactor);
}

// The property holds the real colour, while text and style sheet only display it. A button without
// the property yields 0.
QRgb TFormGridOptions::ButtonColor(const QPushButton* button) { return button->property("argb").toUInt(); }

void TFormGridOptions::SetButtonColor(QPushButton* button, QRgb colour) {
  button->setProperty("argb", colour);
  const QColor c = QColor::fromRgba(colour);
  button->setText(c.name(QColor::HexArgb));
  button->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name(QColor::HexArgb)));
}

void TFormGridOptions::ListBoxColumnsChange() {
  const int row = ListBoxColumns->currentRow();
  // Moving from row 2 to row 5 first saves the controls into column 2, then loads column 5.
  // Without this the edits to column 2 would be lost.
  if (row != FLastIndex) StoreColumnEdits();
  QList<TColumnProp>& props = db_.ColumnProps();
  if (row < 0 || row >= props.size()) return;
  SetButtonColor(ButtonColorBack, props[row].BackColor);
  SetButtonColor(ButtonColorFore, props[row].ForeColor);
  CheckBoxVisible->setChecked(props[row].Visible);
  FLastIndex = row;
}

void TFormGridOptions::StoreColumnEdits() {
  QList<TColumnProp>& props = db_.ColumnProps();
  if (FLastIndex < 0 || FLastIndex >= props.size()) return;
  props[FLastIndex].BackColor = ButtonColor(ButtonColorBack);
  props[FLastIndex].ForeColor = ButtonColor(ButtonColorFore);
  props[FLastIndex].Visible = CheckBoxVisible->isChecked();
}

void TFormGridOptions::openChooser(QPushButton* button) {
  editing_ = button;
  const QRgb colour = ButtonColor(button);
  for (int i = 0; i < ListBoxColor->count(); ++i) {
    if (ListBoxColor->item(i)->data(Qt::UserRole).toUInt() == colour) {
      ListBoxColor->setCurrentRow(i);
      ListBoxColor->scrollToItem(ListBoxColor->item(i));
      break;
    }
  }
  // PanelColor is in no layout, so it is sized here to cover the whole window, and again in
  // resizeEvent.
  PanelColor->setGeometry(rect());
  PanelColor->raise();
  PanelColor->show();
}

void TFormGridOptions::ButtonColorOkClick() {
  if (editing_ && ListBoxColor->currentItem())
    SetButtonColor(editing_, ListBoxColor->currentItem()->data(Qt::UserRole).toUInt());
  PanelColor->hide();
}

void TFormGridOptions::ButtonColorCancelClick() { PanelColor->hide(); }

void TFormGridOptions::ButtonOkClick() {
  // The edits of the column on show exist only in the controls until now, so they are stored
  // before saving.
  StoreColumnEdits();
  SaveGridColumns(db_.ColumnProps());
  db_.ApplyGridStyle();
  done_ = true;
  accept();
}

void TFormGridOptions::ButtonResetClick() {
  // Fresh properties from the grid as it is: no colours, the present widths and visibility.
  const QList<TColumnProp> present = db_.PresentColumnProps();
  // StoreColumnEdits is not called here, so edits still in the controls are dropped.
  ResetGridColumns(present);
  db_.ColumnProps() = present;
  db_.ApplyGridStyle();
  done_ = true;
  accept();
}

void TFormGridOptions::ButtonCloseClick() {
  QList<TColumnProp> saved;
  // The saved columns take precedence; the copy made on opening is used only when LoadGridColumns
  // returns false.
  db_.ColumnProps() = LoadGridColumns(static_cast<int>(TSongView::LinkColumns().size()), saved) ? saved : original_;
  db_.GridDB->viewport()->update();
  done_ = true;
  // Calls the base version, because this class's reject() would lead back here without end.
  QDialog::reject();
}

void TFormGridOptions::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ButtonOkClick();
  else if (event->key() == Qt::Key_Escape) reject();
  else QDialog::keyPressEvent(event);
}

void TFormGridOptions::reject() {
  if (PanelColor->isVisible()) {
    PanelColor->hide();
    return;
  }
  ButtonCloseClick();
}

void TFormGridOptions::closeEvent(QCloseEvent* event) {
  if (PanelColor->isVisible()) {
    PanelColor->hide();
    event->ignore();
    return;
  }
  // A close request before any choice counts as Close, so the edits are undone; after Ok or
  // Default, done_ keeps the new properties from being replaced.
  if (!done_) {
    event->ignore();
    ButtonCloseClick();
    return;
  }
  QDialog::closeEvent(event);
}

void TFormGridOptions::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (PanelColor->isVisible()) PanelColor->setGeometry(rect());
}

}  // namespace zv
