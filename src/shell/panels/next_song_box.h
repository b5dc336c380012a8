// The next-song box of the player bar: the next song's title, singer and kind, its key and tempo
// overrides, the next mode, START, drops of files and "Locate file on disk"; and the full-screen
// next label's clicks and gestures.
#pragma once

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace zv {

class TwMainW;

class TNextSongBox {
public:
  explicit TNextSongBox(TwMainW& window);  // makes the controls (next_song_box_ui.cpp) and wires them

  bool RectangleNextDragOver(const QString& firstFile) const;  // true: link; false: refused
  void RectangleNextDragDrop(const QString& firstFile);
  void ButtonNextToneMenoClick();
  void ButtonNextTonePiuClick();
  void ButtonNextTempoPiuMouseDown();
  void ButtonNextTempoPiuMouseUp();
  void ButtonNextTempoMenoMouseDown();
  void ButtonNextTempoMenoMouseUp();
  void ButtonStatusStartClick();
  void LabelNextFullScreenDblClick();
  void LabelNextFullScreenGesture(bool doubleTap);
  void LabelNextFullScreenMouseDown(QLabel* label);
  void LabelNextFullScreenMouseLeave(QLabel* label);
  void MenuNextLocateClick();
  void MenuPlayerLocateClick();

  QWidget* RectangleNext = nullptr;
  QWidget* RectanglePlayer = nullptr;
  QPushButton* ButtonNextToneMeno = nullptr;
  QPushButton* ButtonNextTonePiu = nullptr;
  QPushButton* ButtonNextTempoMeno = nullptr;
  QPushButton* ButtonNextTempoPiu = nullptr;
  QPushButton* ButtonStatusStart = nullptr;
  QMenu* PopupMenuNext = nullptr;
  QAction* MenuNextLocate = nullptr;
  QAction* MenuNextStop = nullptr;
  QMenu* PopupMenuPlayer = nullptr;
  QAction* MenuPlayerLocate = nullptr;

private:
  void CreateControls();  // next_song_box_ui.cpp
  TwMainW& w_;
};

// The caption of ButtonModeNext for a next mode 0..4; empty for other values.
QString NextModeCaption(int mode);

}  // namespace zv
