// The start-point editor of the mixer: the point (ms) where the song starts, set by typing, the wheel,
// nudges or the play position, and tested by jumping there. It acts at once on StartPositionMs; saving
// it with the song is the song-settings window's. GUI thread.
#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zv {

class TwMainW;

class TStartPointEditor : public QObject {
public:
  // Builds the group LayoutMixerExtra in `parent` and moves the window's EditStartPoint into it.
  TStartPointEditor(TwMainW& window, QWidget* parent);

  // The largest start point: the song's length in ms minus 1000, at least 0.
  static int MaxMs();

  void EditStartPointTyping();
  void EditStartPointValidate() { ButtonSetClick(); }
  // True when the key (Qt key code) or its character is handled here and must not reach the box.
  bool EditStartPointKeyDown(int key, const QString& text);
  void EditStartPointEnter();
  void EditStartPointExit();
  // `delta` > 0: a notch away from the user.
  void EditStartPointMouseWheel(int delta);
  void ButtonSetClick();
  void ButtonCancStartClick();
  void ButtonPointRwClick();
  void ButtonPointFWClick();
  void ButtonRecordStartPointMouseDown();
  void ButtonStartTestMouseDown();

  QWidget* LayoutMixerExtra = nullptr;
  QLabel* LabelStartPoint = nullptr;
  QPushButton* ButtonSet = nullptr;
  QPushButton* ButtonStartTest = nullptr;
  QPushButton* ButtonPointRw = nullptr;
  QPushButton* ButtonPointFW = nullptr;
  QPushButton* ButtonRecordStartPoint = nullptr;
  QPushButton* ButtonCancStart = nullptr;

private:
  void CreateControls(QWidget* parent);
  void ConnectControls();
  void endEditing();
  void show(int ms);

  TwMainW& w_;
  QLineEdit* edit_ = nullptr;  // the window's EditStartPoint
};

// The text as a whole number; 0 when it is none (a text too long for an integer included).
int StartPointValue(const QString& text);

}  // namespace zv
