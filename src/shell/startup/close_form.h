// The exit confirmation: "YES" gives the result 8 and clears ConfirmExit, "NO" leaves everything running.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zv {

class TCloseForm : public QDialog {
  Q_OBJECT

public:
  static constexpr int ResultYes = 8;

  explicit TCloseForm(QWidget* mainWindow);

  QLabel* LabelPexit = nullptr;
  QPushButton* ButtonExitNow = nullptr;
  QPushButton* ButtonExitCancel = nullptr;

  void ButtonExitNowClick();
  void ButtonExitCancelClick();

protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace zv
