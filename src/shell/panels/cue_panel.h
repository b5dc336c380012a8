// The cue panel: the performer listens ahead, on the cue output, to the next song and sets the point
// where it will start (ResumePositionMs). The panel's buttons call the cue player only. GUI thread.
#pragma once

#include <QObject>

class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

namespace zv {

class TwMainW;

class TCuePanel : public QObject {
public:
  // Builds the panel's controls inside the window's PanelPreascolto and wires ButtonPre.
  explicit TCuePanel(TwMainW& window);

  // Opens or closes the panel (closed while the song grid shows); opening plays the next song.
  void ButtonPreClick();
  // The red overlay while the panel is open, and the hint for either state.
  void ButtonPrePaint(QPainter& canvas, const QRect& bounds);
  void ButtonPrePlayClick();
  void ButtonPrePauseClick();
  void ButtonPreRWClick();
  void ButtonPreFWClick();
  void ButtonPreSetClick();
  void ButtonPreTestClick();
  void ButtonCueRWClick();
  void ButtonCueFWClick();
  // The open panel plays the next song again (a new one was chosen).
  void RefreshCuePanel();

  QPushButton* ButtonPrePlay = nullptr;
  QPushButton* ButtonPreRW = nullptr;
  QPushButton* ButtonPreFW = nullptr;
  QPushButton* ButtonPrePause = nullptr;
  QLabel* LabelCueTime = nullptr;
  QPushButton* ButtonPreTest = nullptr;
  QPushButton* ButtonPreSet = nullptr;
  QPushButton* ButtonCueRW = nullptr;
  QPushButton* ButtonCueFW = nullptr;
  QWidget* Overlay = nullptr;  // over ButtonPre while the panel is open

private:
  void CreateControls();
  void ConnectControls();
  void setVideoTopMargin(int margin);
  void paintButtonPre();  // the overlay and the hint by the panel's state

  TwMainW& w_;
};

}  // namespace zv
