// The main window: its controls, its creation, first show and the close sequence. The routines it
// wires its controls to live in their subsystems' modules.
#pragma once

#include "shell/panels/chord_row.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPropertyAnimation;
class QPushButton;
class QRadioButton;
class QVariantAnimation;
class QSlider;
class QStatusBar;
class QTableWidget;
class QTimer;
class QWidget;

namespace zv {

class EditorServices;
class MediaHost;
class PanelServices;
class ShellServices;
class TickServices;
class TCdgView;
class TCloseForm;
class TFunctionKeys;
class TKaraokePanel;
class TKaraokeScreenWidget;
class TNextSongBox;
class TCuePanel;
class TMainMenus;
class TMixerPanel;
class TPictureView;
class TWebSearch;
class TNextSongStart;
class TRemoteLink;
class TSongSearch;

class TwMainW : public QMainWindow {
  Q_OBJECT

public:
  TwMainW();
  ~TwMainW() override;

  // The toast on the main window (shown for a while by the toast module).
  void Warning(const QString& text);
  // The 100 ms main tick (main_tick.cpp) and the lyric-time correction of MIDI songs at another tempo.
  void TimerEventTimer();
  // The tick's pace (tick_pace.cpp): whether any of its duties moves with time now, and the 100 ms pace
  // again at once (the user's input, a song's start), the next tick 100 ms later.
  bool TickNeeded() const;
  void WakeTick();
  void TimerTempoGapTimer();
  // Count-down bars to the next sung syllable and the next chord (0 hides the bar).
  void setProgressMelody(unsigned ms);
  void setProgressChord(unsigned ms);
  // The chord row: tchords into its nine items; the end of its slide refills it.
  void FillChordLabels();
  void SAnimationChordFinish();
  // The CD+G picture into CdgBitmap and the CD+G images of this window and, while shown, of the monitor.
  void DRAWCDG();
  // Hides the toast of notice `seq` unless a newer notice came.
  void HideWarning(int seq);
  // The play button's image: 1 playing (shows pause), 0 stopped (shows play).
  void SetPlayImage(int index);
  // The test recorder: start; stop, save and free.
  void Button1Click();
  void Button2Click();
  // Closes the main window (the close sequence decides what happens).
  void ButtonCloseAppClick();
  // Opens the database window in this window's place (main_database_button.cpp).
  void DBClick();
  // The account window, made on first use and shown without waiting.
  void ButtonMyAccountClick();
  // What the confirmation's "YES" leads to: saves, frees and ends the program. A save that failed is shown
  // while the window is still there, and the end waits until the user has answered it.
  void ExitConfirmed();
  // The end from outside (SIGTERM, SIGHUP): the same work without the question and without waiting for
  // any answer; hosted, the hosted close.
  void ExitWithoutQuestion();
  TCloseForm* CloseFormWindow() const { return CloseForm; }
  // The main buttons' captions, the text-sheet zoom and the next-mode caption after the visual options
  // (karaoke_panel.cpp).
  void SetMainButtonCaptions();
  // The next mode: below 0 the next in turn, 0..4 that mode; nothing while a fade runs. Clearing the
  // next song: playback stops after the current one (next_song_box.cpp).
  void CycleMixTypes(int mode);
  void RectangleNextClick();
  // Every key press and release of the window and its children (keyboard_map.cpp).
  void FormKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift);
  void FormKeyUp(int& key, QChar& keyChar, Qt::KeyboardModifiers shift);
  // The captions and hints that come from the message table.
  void SetMainWindowTexts();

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
  QPushButton* ButtonOpen = nullptr;  // the file browser, to play files
  QPushButton* DB = nullptr;  // the database window; none in the hosted mode
  QPushButton* ButtonMyAccount = nullptr;  // none in the hosted mode
  QPushButton* Button1 = nullptr;  // hidden: starts the test recorder
  QPushButton* Button2 = nullptr;  // hidden: stops, saves and frees it
  QSlider* SongVolume = nullptr;
  QSlider* SecondTrackVolume = nullptr;
  QLineEdit* EditStartPoint = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  // Transport (transport_buttons.cpp wires them).
  QPushButton* ButtonStartPlay = nullptr;
  QPushButton* ButtonStop = nullptr;
  QPushButton* ButtonFF = nullptr;
  QPushButton* ButtonRR = nullptr;
  QPushButton* ButtonTonePiu = nullptr;
  QPushButton* ButtonToneMeno = nullptr;
  QPushButton* ButtonTempoPiu = nullptr;
  QPushButton* ButtonTempoMeno = nullptr;
  QPushButton* ButtonMute = nullptr;
  QSlider* TrackMainVolume = nullptr;

  // The song list: the grid with its search bar and status bars (song_grid.cpp), the chooser of
  // songlists and the F10 tools (songlist_panel.cpp).
  QWidget* PanelSongList = nullptr;  // holds the grid and its bars; docked by the grid's layout
  QWidget* SongListSearchBar = nullptr;
  QLineEdit* EditSearch = nullptr;
  QPushButton* ButtonMoveUp = nullptr;
  QPushButton* ButtonMoveDown = nullptr;
  QPushButton* ButtonSlistClose = nullptr;
  QWidget* SongListStatusBar = nullptr;
  QLabel* LabelSongListInfo = nullptr;
  QPushButton* ButtonAddF10 = nullptr;
  QPushButton* ButtonDelF10 = nullptr;
  QPushButton* ButtonClearF10 = nullptr;
  QPushButton* ButtonSlistInfo = nullptr;
  QPushButton* ButtonSlClose2 = nullptr;
  QPushButton* ButtonDelSong = nullptr;
  QCheckBox* CheckAllSonglist = nullptr;
  QCheckBox* CheckSearchEx = nullptr;
  QWidget* SongListStatusBarF10 = nullptr;
  QLineEdit* EditF10Name = nullptr;
  QPushButton* ButtonSaveF10 = nullptr;
  QPushButton* ButtonF10Rename = nullptr;
  QMenu* PopupMenuSongList = nullptr;
  QAction* MenuCellEdit = nullptr;
  QAction* MenuPick = nullptr;
  QAction* MenuRelease = nullptr;
  QLabel* GDragGhost = nullptr;  // the title under the pointer while a song is dragged
  std::array<QPushButton*, 12> SlistSpButton{};  // SlistSpButton1..12; the slot is the "Tag" property
  std::array<QRadioButton*, 4> RadioSongList{};  // RadioSongList1..4
  QPushButton* ButtonSongList = nullptr;
  QPushButton* ButtonCurrSonglist = nullptr;
  QPushButton* ButtonMYSONGS = nullptr;

  // Song and next-song labels, time and seek bars, count-downs.
  QWidget* PanelExtended = nullptr;
  QLabel* LabelTempo = nullptr;
  QLabel* LabelTone = nullptr;
  QLabel* LabelMet = nullptr;
  QLabel* LabelTimeSig = nullptr;
  QLabel* LabelToneNext = nullptr;
  QLabel* LabelTempoNext = nullptr;
  QLabel* LabelSonglistName = nullptr;
  QLabel* LabelTimeTitle = nullptr;
  QLabel* LabelTime = nullptr;
  QLabel* LabelFullScreenTime = nullptr;
  QLabel* LabelDuration = nullptr;
  QLabel* LabelCurrentMime = nullptr;
  QLabel* LabelNextMime = nullptr;
  QProgressBar* ProgressSeek = nullptr;
  QProgressBar* ProgressSeekBottom = nullptr;
  QProgressBar* ProgressMelody = nullptr;
  QProgressBar* Progresschord = nullptr;
  QPropertyAnimation* Panimationchord = nullptr;
  QPropertyAnimation* FMelodyAnim = nullptr;  // made on first use by setProgressMelody
  QPushButton* ButtonModeNext = nullptr;
  QPushButton* ButtonKarMon = nullptr;
  QPushButton* ButtonMixer = nullptr;
  QPushButton* ButtonBackGround = nullptr;
  QPushButton* ButtonReturnVideo = nullptr;
  // The wait before the next song.
  QWidget* PanelWait = nullptr;
  QLabel* LabelWait = nullptr;
  // The chord row and its slide.
  TChordRow* ListChords = nullptr;
  std::array<QListWidgetItem*, 9> ChordBoxItems{};
  QVariantAnimation* SAnimationChord = nullptr;
  // The karaoke panel's pictures, sheets and video place.
  QLabel* ImageLogo = nullptr;
  TPictureView* ImageBackground = nullptr;  // the background picture in its wrap mode and opacity
  TCdgView* ImageCDG = nullptr;
  QLabel* ImageMelody = nullptr;
  QLabel* ImageReopen = nullptr;
  QWidget* PanelTEXT = nullptr;
  QWidget* RectangleVideo = nullptr;
  QWidget* TMSFNCWebBrowserMain = nullptr;  // the hidden browser's place until the YouTube window fills it
  // Panels of the songlist, the function keys, the cue player and the mixer.
  QWidget* PanelLists = nullptr;
  QWidget* PanelGridFn = nullptr;
  QWidget* PanelPreascolto = nullptr;
  QLabel* LabelPreTime = nullptr;
  QWidget* PanelMixer = nullptr;
  QWidget* VertScrollBoxDetail = nullptr;
  QWidget* RectangleChSel = nullptr;
  std::array<QLabel*, 16> LabelInst{};  // LabelInst1..LabelInst16
  TMixerPanel* Mixer = nullptr;          // the mixer's strips and detail inside PanelMixer
  TMainMenus* Menus = nullptr;           // the menu bar and the karaoke panel's popup
  TCuePanel* CuePanel = nullptr;         // the cue player's controls inside PanelPreascolto
  TWebSearch* WebSearch = nullptr;       // PanelWebSearch
  QPushButton* ButtonOptions = nullptr;  // top bar (window_buttons.cpp)
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonCreateZmt = nullptr;  // status bar (window_buttons.cpp)
  QPushButton* ButtonYTBLIST = nullptr;
  QPushButton* ButtonYTBSEARCH = nullptr;
  // The karaoke rows (sung part, whole line and shadow of six rows) and their scroll slide.
  TKaraokeScreenWidget* KaraokeView = nullptr;
  QTimer* TimerEvent = nullptr;
  QTimer* TimerTempoGap = nullptr;
  std::unique_ptr<TNextSongStart> NextSongStart;  // the pending start after a play-next request
  // Panels with their own controls and handlers: the karaoke panel's sheets and shortcuts, the next-song
  // box, the function-key row, the search bar's letters and the hosted mode's link.
  std::unique_ptr<TKaraokePanel> KaraokePanel;
  std::unique_ptr<TNextSongBox> NextBox;
  std::unique_ptr<TFunctionKeys> FnKeys;
  std::unique_ptr<TSongSearch> SongSearch;
  std::unique_ptr<TRemoteLink> RemoteLink;
  // Parent of the event filters that read the window's members. It goes first when the window closes,
  // so that no filter runs while the window's children are being deleted.
  QObject* WindowFilters = nullptr;

  // Fields the main window's handlers share.
  bool STOP_KEY = false;
  bool IN_EDITCONTROL = false;
  bool StopGesture = false;
  int TIME_TO_SEEKOFF = 0;
  std::array<QString, 9> tchords;
  int ZvSpinraPort = 0;
  bool FStartupFileDone = false;
  int FWarningSeq = 0;
  int TimerEventTag = 0;    // the tick counter (the Tag of TimerEvent)
  QPointer<QObject> TickWaker;  // watches the user's input while the tick rests (tick_pace.cpp)
  int PanelListsTag = 0;    // auto-hide counters
  int PanelGridFnTag = 0;
  bool FMixerInstrumentMode = false;
  QString FDefaultGridFontFamily;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CreateControls();  // the window's widgets (main_window_ui.cpp)
  void TickOnce();  // the tick's duties (main_tick.cpp)
  void PaceTick();  // 100 ms while TickNeeded(), else the resting pace (tick_pace.cpp)
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();  // true when the window may close now

  TCloseForm* CloseForm = nullptr;
  std::unique_ptr<ShellServices> services_;
  ShellServices* previousServices_ = nullptr;
  std::unique_ptr<TickServices> tickDuties_;
  TickServices* previousTickDuties_ = nullptr;
  std::unique_ptr<PanelServices> panelServices_;
  PanelServices* previousPanelServices_ = nullptr;
  std::unique_ptr<EditorServices> editorServices_;
  EditorServices* previousEditorServices_ = nullptr;
  std::unique_ptr<MediaHost> mediaHost_;
  MediaHost* previousMediaHost_ = nullptr;
  bool exitApproved_ = false;
  bool exitStarted_ = false;  // the exit's saves have run; the end may still wait for an answer
  void finishExit(bool waitForAnswers);
  void endAfterExit();  // the window goes and the event loop ends
};

// The one main window (owned by the splash window).
inline TwMainW* wMainW = nullptr;

}  // namespace zv
