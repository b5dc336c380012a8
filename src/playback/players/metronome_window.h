// The metronome window: start, stop and the tempo buttons over the metronome's routines.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zv {

class TFormMetronome : public QWidget {
  Q_OBJECT

public:
  explicit TFormMetronome(QWidget* parent = nullptr);

  QLabel* LabelTitle = nullptr;
  QLabel* LabelTempo = nullptr;
  QPushButton* ButtonStart = nullptr;
  QPushButton* ButtonStop = nullptr;
  QPushButton* Button1 = nullptr;  // "-"
  QPushButton* Button2 = nullptr;  // "+"

  void FormCreate();
  void ButtonStartClick();
  void ButtonStopClick();
  void Button1Click();
  void Button2Click();
  void FormClose();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildUi();
  void showTempo();
};

}  // namespace zv
