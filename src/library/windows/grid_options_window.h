// The grid options window: each column's background and text colour and whether it is shown, edited in
// the database window's column properties and saved to the settings file on Ok.
#pragma once

#include <QDialog>
#include <QList>

#include "library/windows/column_prop.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QFrame;

namespace zv {

class TFormDB;
class TColumnProp;

class TFormGridOptions : public QDialog {
  Q_OBJECT

public:
  explicit TFormGridOptions(TFormDB& db);

  void ListBoxColumnsChange();
  void ButtonColorBackClick() { openChooser(ButtonColorBack); }
  void ButtonColorForeClick() { openChooser(ButtonColorFore); }
  void ButtonColorOkClick();
  void ButtonColorCancelClick();
  void ButtonOkClick();
  void ButtonResetClick();
  void ButtonCloseClick();
  void StoreColumnEdits();
  // The colour a colour button shows.
  static QRgb ButtonColor(const QPushButton* button);
  static void SetButtonColor(QPushButton* button, QRgb colour);

  QListWidget* ListBoxColumns = nullptr;
  QPushButton* ButtonColorBack = nullptr;
  QPushButton* ButtonColorFore = nullptr;
  QCheckBox* CheckBoxVisible = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonClose = nullptr;
  QFrame* PanelColor = nullptr;
  QListWidget* ListBoxColor = nullptr;
  QPushButton* ButtonColorOk = nullptr;
  QPushButton* ButtonColorCancel = nullptr;
  int FLastIndex = 0;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateControls();  // grid_options_window_ui.cpp
  void FormCreate();
  void openChooser(QPushButton* button);
  TFormDB& db_;
  QPushButton* editing_ = nullptr;
  bool done_ = false;
  QList<TColumnProp> original_;  // restored by Close when nothing is saved
};

}  // namespace zv
