// The background-music window: the list's grid and buttons, the volume and resume controls, and the
// labels of what the background player plays. The list, its file and the player live in their modules.
#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;

namespace zv {

class TBackSongsPlayer;

class TFormBackSongs : public QWidget {
  Q_OBJECT

public:
  explicit TFormBackSongs(QWidget* parent = nullptr);
  ~TFormBackSongs() override;

  TBackSongsPlayer& Player() { return *player_; }
  void Load_Backtrack(bool NewSong);
  void Select_Next_BackTrack();
  void Stop_BackTrack();

  void TimerBackGroundTimer();
  void TimerGraphicsTimer();
  void AddSongClick();
  void DelSongClick();
  void ButtonRemoveClick();
  void ButtonStopClick();
  void ButtonCloseClick();
  void ButtonMoveUpClick();
  void ButtonMoveDownClick();
  void StringGridSongsCellDblClick();
  void StringGridSongsResize();
  void MenuItem1_playClick();
  void MenuItem2_randomizeClick();
  void TrackBackVolumeChange();
  void CheckResumeChange();

  QTableWidget* StringGridSongs = nullptr;
  QPushButton* AddSong = nullptr;
  QPushButton* DelSong = nullptr;
  QPushButton* ButtonRemove = nullptr;
  QPushButton* ButtonStop = nullptr;
  QPushButton* ButtonClose = nullptr;
  QPushButton* ButtonMoveUp = nullptr;
  QPushButton* ButtonMoveDown = nullptr;
  QSlider* TrackBackVolume = nullptr;
  QCheckBox* CheckResume = nullptr;
  QLabel* LabelCurrent = nullptr;
  QLabel* LabelTotal = nullptr;
  QLabel* LabelElapsed = nullptr;
  QLabel* LabelNumSongs = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* MenuItem1_play = nullptr;
  QAction* MenuItem2_randomize = nullptr;
  QTimer* TimerBackGround = nullptr;  // the player's timers
  QTimer* TimerGraphics = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateControls();  // backsongs_window_ui.cpp
  void FormCreate();
  void FormShow();
  void FormHide();
  // The grid from the list, `selected` kept when still valid (else the last row); LabelNumSongs.
  void RebuildGrid(int selected);
  void ShowPlayer();  // the player's texts and row into the labels and the grid
  int selectedRow() const;

  std::unique_ptr<TBackSongsPlayer> player_;
};

// The one background-music window (normal mode only; null until start-up creates it).
inline TFormBackSongs* FormBackSongs = nullptr;

}  // namespace zv
