// The karaoke editor window: the timing of the current song's lyrics and chords on a scrolling timeline
// over the audio envelope or the melody notes, a songbook preview, tap-sync recording, and the save
// through the savers. It drives the player only through the main window's transport (EditorServices)
// and the playback routines, and frees itself on close.
#pragma once

#include "editor/editor_model.h"
#include "editor/tap_sync.h"
#include "playback/midi/midi_file_utility.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTextEdit;
class QTimer;

namespace zv {

class TSongBook;
class TSyncTextView;
class TKaraokeTimeline;

class TFormKaraokeEditor : public QWidget, private TEditorModelListener {
  Q_OBJECT

public:
  explicit TFormKaraokeEditor(QWidget* AOwner);  // Create
  ~TFormKaraokeEditor() override;                 // Destroy

  // ---- controls ----------------------------------------------------------------------------------
  QWidget* ToolBar1 = nullptr;
  QPushButton* BtnZoomOut = nullptr;
  QSlider* TrackZoom = nullptr;
  QPushButton* BtnZoomIn = nullptr;
  QLabel* LblZoom = nullptr;
  QPushButton* BtnInsertSyl = nullptr;
  QPushButton* BtnInsertChord = nullptr;
  QPushButton* BtnInsertNL = nullptr;
  QPushButton* BtnEdit = nullptr;
  QPushButton* BtnDelete = nullptr;
  QPushButton* BtnOptimize = nullptr;
  QPushButton* BtnUppercase = nullptr;
  QPushButton* BtnLowercase = nullptr;
  QPushButton* BtnUndo = nullptr;
  QPushButton* BtnRedo = nullptr;
  QPushButton* BtnLockPosition = nullptr;
  QPushButton* BtnBlockFontInc = nullptr;
  QPushButton* BtnBlockFontDec = nullptr;
  QPushButton* BtnSave = nullptr;
  QWidget* LayoutScrollerEditor = nullptr;
  QWidget* LayoutClient = nullptr;
  QWidget* PanelControls = nullptr;
  QPushButton* BtnNewSyncroLyrics = nullptr;
  QPushButton* BtnNewSyncroChords = nullptr;
  QPushButton* BtnAddSyncroLyrics = nullptr;
  QPushButton* BtnAddSyncroChords = nullptr;
  QPushButton* BtnEndSync = nullptr;
  QPushButton* BtnSyncroFontInc = nullptr;
  QPushButton* BtnSyncroFontDec = nullptr;
  QWidget* LayoutTransport = nullptr;
  QPushButton* ButtonPlay = nullptr;
  QPushButton* ButtonStop = nullptr;
  QPushButton* ButtonRW = nullptr;
  QPushButton* ButtonFW = nullptr;
  QLabel* LabelTime = nullptr;
  QLabel* LabelMet = nullptr;
  QProgressBar* ProgressSeek = nullptr;
  QWidget* LayoutPreview = nullptr;
  QWidget* LayoutInsertText = nullptr;
  QWidget* PanelInstertTop = nullptr;
  QPushButton* BtnOpenTxt = nullptr;
  QRadioButton* RadioModeLine = nullptr;
  QRadioButton* RadioModeWord = nullptr;
  QRadioButton* RadioModeSyb = nullptr;
  QLabel* LabelInsMode = nullptr;
  QPushButton* BtnRecUndo = nullptr;
  QPushButton* BtnRec = nullptr;
  QTextEdit* MemoLyricsInput = nullptr;
  QWidget* LayoutStatusBar = nullptr;
  QLabel* LblStatus = nullptr;
  QTimer* TimerKaraokeEditor = nullptr;

  // ---- public operations -------------------------------------------------------------------------
  void LoadData();
  void SetCurrentPos(std::uint32_t APos);
  void SaveMidiText(const QString& DestFile, std::function<void(int)> done);
  void SaveAudioText(const QString& DestFile, std::function<void(int)> done);
  void SaveZmtText(const QString& DestFile, std::function<void(int)> done);
  // The sync-text block of the current timing (what the audio and package savers write).
  QString BuildZonvaleSaveBlock() const;
  void Undo();
  void Redo();

  // ---- window events and handlers ----------------------------------------------------------------
  void FormShow();
  void BtnSaveClick();
  void BtnInsertSylClick();
  void BtnInsertChordClick();
  void BtnInsertNLClick();
  void BtnEditClick();
  void BtnDeleteClick();
  void BtnOptimizeClick();
  void BtnUppercaseClick();
  void BtnLowercaseClick();
  void BtnUndoClick() { Undo(); }
  void BtnRedoClick() { Redo(); }
  void BtnLockPositionClick();
  void BtnNewSyncroLyricsClick();
  void BtnNewSyncroChordsClick();
  void BtnAddSyncroLyricsClick();
  void BtnAddSyncroChordsClick();
  void BtnOpenTxtClick();
  void RadioModeChange();
  void BtnRecMouseDown();
  void BtnRecUndoMouseDown();
  void BtnEndSyncClick();
  // Key is a Qt::Key; Text the typed character(s). True when the map used the key.
  bool FormKeyDown(int Key, const QString& Text, Qt::KeyboardModifiers Shift);
  void FormKeyUp();
  bool FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta);
  void BtnZoomOutClick();
  void BtnZoomInClick();
  void TrackZoomChange();
  void TrackZoomMouseDown(Qt::MouseButton Button);
  void ButtonPlayClick();
  void ButtonStopClick();
  void ButtonFWClick();
  void ButtonRWClick();
  void ProgressSeekMouseDown(float X);
  void ProgressSeekMouseMove(float) {}
  void ProgressSeekMouseUp(float X);
  void ProgressSeekMouseEnter() { FFocusOnProgress = true; }
  void ProgressSeekMouseLeave() { FFocusOnProgress = false; }
  void TimerKaraokeEditorTimer();
  void BtnBlockFontIncClick();
  void BtnBlockFontDecClick();
  void BtnSyncroFontIncClick();
  void BtnSyncroFontDecClick();

  // ---- the timeline ------------------------------------------------------------------------------
  void TimelinePaint(QPainter& Canvas);
  void TimelineMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
  void TimelineMouseMove(Qt::KeyboardModifiers Shift, float X, float Y);
  void TimelineMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
  void TimelineDblClick();
  void PreviewSyllableClick(std::uint32_t APos);
  void PreviewSyllableDblClick(std::uint32_t APos);
  bool IsSelected(int Index) const { return FModel.FSelection.contains(Index); }
  void SelectAllOfKind();
  void SetZoom(float Z);
  void FollowCursor();

  // ---- state (names as the model and the window's parts use them) --------------------------------
  TEditorModel FModel;
  TTapSync FSync;
  QScrollArea* FScrollBox = nullptr;
  QWidget* FPaintBox = nullptr;
  QMenu* FPopup = nullptr;
  std::unique_ptr<TSongBook> FPreviewSongbook;
  std::unique_ptr<TSyncTextView> FSyncView;
  std::vector<float> FWaveformPeaks;
  int FWaveformBucketMs = 30;
  int FMidiMelodyChannel = 4;
  std::vector<TMidiNoteMark> FMidiNoteMarks;
  int FBlockFontSize = 11;
  int FSyncroFontSize = 18;
  TScrollMode FScrolling = smPage;
  bool FFocusOnProgress = false;
  bool FPitchWarningShown = false;
  QFont FBlockFont, FRulerFont, FChordFont;

  bool FDragging = false;
  float FDragStartX = 0;
  std::uint32_t FDragOrigPos = 0;
  std::unique_ptr<QHash<int, std::uint32_t>> FMultiDragOrigPos;
  int FSnapTargetIdx = -1;
  bool FMarqueeActive = false;
  QPointF FMarqueeStart, FMarqueeEnd;
  bool FPendingEmptyClick = false;
  QPointF FPendingEmptyPos;
  float FLastMouseX = 0;
  bool FLockMoving = false;

  std::array<std::uint32_t, 6> FLineColors{0xFF355FA8, 0xFF287A4D, 0xFFAD552A, 0xFF8C3672, 0xFF327D8C, 0xFF7D7D2C};
  std::uint32_t FNewLineColor = 0xFF000000;
  std::uint32_t FSelectedColor = 0xFFFF0000;
  std::uint32_t FCursorColor = 0xFFFF3333;
  std::uint32_t FRulerBgColor = 0xFF1E1E2E;
  std::uint32_t FRulerTextColor = 0xFFAAAAAA;
  std::uint32_t FBackgroundColor = 0xFF14141C;
  std::uint32_t FGridColor = 0xFF2A2A3A;
  std::uint32_t FChordColor = 0xFF1A1A4E;

  // A package save is running: BtnSave is disabled and the window does not close.
  bool Saving() const { return FSaving; }
  // The grid step of the ruler and the grid at the current zoom.
  std::uint32_t GridStepMs() const;
  // The viewport's x and the scroll box's width.
  float ViewportX() const;
  void SetViewportX(float X);
  float ScrollBoxWidth() const;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TKaraokeTimeline;
  void buildUi();
  void CreateTimelineControls();
  void CreatePopupMenu();
  void AddPopupItem(const QString& Caption, std::function<void()> Action);
  void PopupMenuPopup();
  void ApplyLanguageTexts();
  void ApplyBlockFontSize();
  void ApplySyncroFontSize();
  void FormClose();
  void EditSelectedText();
  void saveTo(const QString& target);
  void saveEnded(int code);

  void PaintRuler(QPainter& Canvas, float Left, float Right);
  void PaintWaveform(QPainter& Canvas, float Left, float Right);
  void PaintMelodyNotes(QPainter& Canvas, float Left, float Right);
  void PaintGrid(QPainter& Canvas, float Left, float Right);
  void PaintBlocks(QPainter& Canvas, float Left, float Right);
  void PaintCursor(QPainter& Canvas, float Left, float Right);
  void AutoScrollAtEdge(float& X);
  void DragTo(float X);
  void SeekToX(float X);
  void MoveWithArrow(int Direction);

  // The current stream's activity now (0 stopped, 1 playing, 3 paused).
  static int activityNow();
  void askThenPrepare(const QString& Question, bool Chords, bool Append);
  void PrepareSync(bool Chords, bool Append);
  TTapMode tapMode() const;
  QStringList memoLines() const;
  void ArmSync();
  void CommitSync();
  void setRecButton(bool tap);

  // TEditorModelListener
  void UpdateTimelineSize() override;
  void RepaintTimeline() override;
  void RefreshPreview() override;
  void UpdateStatus() override;
  void UpdateUndoButtons() override;
  void ShowStatusText(const QString& Text) override;

  bool FSaving = false;
  // The envelope as last drawn, kept while neither the view nor the peaks change: a whole song in view
  // is thousands of strokes, and the cursor repaints ten times a second.
  struct TWaveCache {
    QImage image;
    float zoom = 0, left = 0, right = 0;
    int height = 0;
    const float* peaks = nullptr;
    std::size_t count = 0;
  } FWaveCache;
  // Block texts laid out once per text and font (drawing a prepared text is several times faster).
  QHash<QString, QStaticText> FTextCache;
  QHash<quint64, QImage> FRectCache;
  const QImage& blockImage(QSizeF size, std::uint32_t fill);
};

// The open editor, null once it is gone.
inline QPointer<TFormKaraokeEditor> FormKaraokeEditor;

// The opener's part: the editor made (when none is open) with Owner as its owner, LoadData, and shown
// window-modal over Owner. Returns the window.
TFormKaraokeEditor* OpenKaraokeEditor(QWidget* Owner);

}  // namespace zv
