// The main window: its controls, its creation, first show and the close sequence. The routines it
// wires its controls to live in their subsystems' modules.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStatusBar;
class QTableWidget;
class QTimer;
class QWidget;

namespace zv {

class ShellServices;
class TCloseForm;
class TKaraokeScreenWidget;

class TwMainW : public QMainWindow {
  Q_OBJECT

public:
  TwMainW();
  ~TwMainW() override;

  // The toast on the main window (shown for a while by the toast module).
  void Warning(const QString& text);
  // The 100 ms main tick.
  void TimerEventTimer();
  // Closes the main window (the close sequence decides what happens).
  void ButtonCloseAppClick();
  // What the confirmation's "YES" leads to: saves, frees and ends the program.
  void ExitConfirmed();
  TCloseForm* CloseFormWindow() const { return CloseForm; }

  // Controls, named as the rest of the program knows them.
  QWidget* PanelBackGround = nullptr;
  QWidget* PanelTop = nullptr;
  QWidget* PanelKaraoke = nullptr;
  QWidget* LayoutSongBook = nullptr;
  QWidget* PanelWarning = nullptr;
  QLabel* LabelWarning = nullptr;
  QLabel* LabelCurrent = nullptr;
  QLabel* labelcursinger = nullptr;
  QLabel* LabelFullScreenName = nullptr;
  QLabel* LabelNext = nullptr;
  QLabel* LabelNextSinger = nullptr;
  QLabel* LabelDebug = nullptr;
  QLabel* ImageLoop = nullptr;
  QLabel* LabelHave2nd = nullptr;
  QPushButton* ButtonPlay = nullptr;
  QPushButton* ButtonMarkers = nullptr;
  QPushButton* ButtonEvents = nullptr;
  QPushButton* ButtonPre = nullptr;
  QPushButton* ButtonKarEditor = nullptr;
  QPushButton* ButtonCloseApp = nullptr;
  QSlider* SongVolume = nullptr;
  QSlider* SecondTrackVolume = nullptr;
  QLineEdit* EditStartPoint = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  // The karaoke rows (sung part, whole line and shadow of six rows) and their scroll slide.
  TKaraokeScreenWidget* KaraokeView = nullptr;
  QTimer* TimerEvent = nullptr;

  // Fields the main window's handlers share.
  bool STOP_KEY = false;
  bool IN_EDITCONTROL = false;
  bool StopGesture = false;
  int TIME_TO_SEEKOFF = 0;
  std::array<QString, 9> tchords;
  int ZvSpinraPort = 0;
  bool FStartupFileDone = false;
  int FWarningSeq = 0;
  bool FMixerInstrumentMode = false;
  QString FDefaultGridFontFamily;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CreateControls();  // the window's widgets (main_window_ui.cpp)
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();  // true when the window may close now
  void SetMainWindowTexts();

  TCloseForm* CloseForm = nullptr;
  std::unique_ptr<ShellServices> services_;
  ShellServices* previousServices_ = nullptr;
  bool exitApproved_ = false;
};

// The one main window (owned by the splash window).
inline TwMainW* wMainW = nullptr;

}  // namespace zv
