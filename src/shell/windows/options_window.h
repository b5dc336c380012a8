// The options window: every option of the options file in a control on one of six pages; "CLOSE AND
// APPLY" writes them back, re-initialises what the changes need and saves the file, "[X] Close" leaves
// the options as they were. While it is shown the main window is hidden.
#pragma once

#include <QWidget>

#include <array>

// Declares the window as one QWidget whose public pointers give the source files direct access to
// the controls. CreateControls builds the widgets and fills in those pointers, ConnectLists then
// ties their signals to the handlers, and the list and caption methods work on controls that
// already exist. Handlers for dependent controls run on a change made by the user or by the
// program, while the three change flags are raised only by the user's own actions. What those
// flags ask for goes through OptionsReinit, so it can be replaced without touching the window.
class QCheckBox;
class QComboBox;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace zv {

// Only declared here. A source that uses one of these lists as a QComboBox or a QWidget must
// include options_window_lists.h, or the compiler cannot know the base class.
class TOptionsCombo;

// What Apply re-initialises when the change flags ask for it. The window calls the program's routines;
// tests install recorders.
class OptionsReinit {
public:
  virtual ~OptionsReinit() = default;
  // These methods have bodies instead of being pure, so a recorder can override just the calls it
  // watches and inherit the rest.
  virtual void StopPlayback();
  virtual void MidiOutAllOff();
  virtual void LoadSoundBanks();
  virtual void OpenAudioOutputs();  // the routing table from AUDIO_OUTPUTS, the outputs opened again
  virtual void SetVideoLegacyMode(bool legacy);
};

// The raw pointers own nothing: the widgets and animations get a Qt parent inside this window and
// are deleted along with it. All of them are null until CreateControls has run.
class TForm2 : public QWidget {
  Q_OBJECT

public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // Not owned; null restores the program's routines. Returns the previous one.
  OptionsReinit* SetReinit(OptionsReinit* reinit);

  void FormCreate();
  void FormShow();
  void ButtonApplyClick();
  void ButtonCloseClick();
  void FormClose();
  // Hidden and shown again: every control reloaded from the options, changes not applied dropped.
  void ReloadFromOptions();

  // options_window_lists.cpp
  void Read_optpageLanguages();
  // Replaces the contents of the lists and with them the selection, so stored values have to be
  // selected after this call, not before it.
  void fill_combos();
  void FillMidiOutCombo();
  void FillAudioOutputCombos();
  // Takes the page number 1 to 6, not an array index. A number outside that range matches no page,
  // so the visible one would slide away with nothing to replace it.
  void ButtonOptionsPanelClick(int page);
  // Serves all six animations in spite of the 5 in its name; the page number tells which one
  // ended.
  void ScrollAnimation5Finish(int page);
  void ComboKarDisplayChange();
  void ComboKarDisplayMonChange();
  void ComboSongListPositionChange();
  void ComboBackStyleChange();
  void CheckBoxUseCoreMidiChange();
  void CheckBoxUseZseChange();
  void CheckVideoLegacyModeChange();
  void TrackBarBufferChange();
  void TrackBarOpacityChange();
  void TrackBarAvSyncChange();
  void TrackBarBufferDblClick();
  void TrackBarAvSyncDblClick();
  void ButtonImageSelClick();
  void ButtonOpenBrowserClick();
  void ButtonMidiRefreshClick();
  void labelpmswebClick();
  void LabelCTZClick();
  void LabelVersionClick();
  void ButtonResetClick();
  // Receives the answer to the question ButtonResetClick asks; a no changes nothing.
  void ResetOptionsAnswer(bool yes);

  // ConnectLists raises this and the next two flags from signals that Qt emits for user actions
  // only, so loading values into the controls leaves them as they are.
  bool MidiSettingsChanged = false;
  bool AudioSettingsChanged = false;
  bool VideoSettingsChanged = false;
  // Shared by LabelCTZClick and LabelVersionClick: clicks on either kind of label add to the same
  // count, and whichever handler sees it pass 10 acts.
  int OptionsClickCount = 0;

  QWidget* PanelTop = nullptr;
  // Index 0 is page 1. This array, VertScrollBox and ScrollAnimation are parallel: the same index
  // gives a page's button, its contents and its slide.
  std::array<QPushButton*, 6> ButtonOptionsPanel{};     // ButtonOptionsPanel1..6
  QWidget* PagesArea = nullptr;                         // holds the pages, which slide over it
  std::array<QScrollArea*, 6> VertScrollBox{};          // VertScrollBox1..6
  std::array<QPropertyAnimation*, 6> ScrollAnimation{};  // ScrollAnimation1..6
  QWidget* PanelBottom = nullptr;
  QPushButton* ButtonApply = nullptr;
  QPushButton* ButtonClose = nullptr;

  // Page 1.
  QCheckBox* CheckStop = nullptr;
  QCheckBox* CheckFulScreenMixer = nullptr;
  QLabel* LabelCTZ = nullptr;
  QComboBox* ComboControlsSize = nullptr;
  QCheckBox* CheckAutoFullScreen = nullptr;
  QCheckBox* CheckShowNextFullscreen = nullptr;
  QCheckBox* CheckFxAnimation = nullptr;
  QCheckBox* CheckTimeInFullscreen = nullptr;
  QLabel* Label9 = nullptr;
  QComboBox* ComboWaitSeconds = nullptr;
  QCheckBox* CheckWaitAlways = nullptr;
  QCheckBox* CheckDisableAutostart = nullptr;
  QCheckBox* CheckProgressMelody = nullptr;
  QCheckBox* CheckDontHideSongList = nullptr;
  QPushButton* ButtonOpenBrowser = nullptr;
  QLabel* labelpmsweb = nullptr;
  QLabel* LabelVersion = nullptr;
  QPushButton* ButtonReset = nullptr;
  QLabel* LabelCredits = nullptr;
  QPushButton* ButtonZvsExport = nullptr;
  QPushButton* ButtonZvsImport = nullptr;
  QLabel* LabelAndroidApps = nullptr;
  QPushButton* ButtonAurelDownload = nullptr;
  // Page 2.
  QCheckBox* CheckTurboStart = nullptr;
  QCheckBox* CheckTurboAudio = nullptr;
  QCheckBox* CheckTr4Mute = nullptr;
  QLabel* LabelTrAss = nullptr;
  QComboBox* ComboMelodyTrack = nullptr;
  QCheckBox* CheckBankInfo = nullptr;
  QCheckBox* CheckBoxAurelRemap = nullptr;
  QCheckBox* CheckBoxMfx = nullptr;
  QCheckBox* CheckMidiFX = nullptr;
  QCheckBox* CheckBoxUseZse = nullptr;
  QCheckBox* CheckBoxUseCoreMidi = nullptr;
  QLabel* LabelMidiOut = nullptr;
  TOptionsCombo* ComboMidiOut = nullptr;
  QPushButton* ButtonMidiRefresh = nullptr;
  QComboBox* ComboBoxFineTune = nullptr;
  TOptionsCombo* ComboDrumFxMode = nullptr;
  // Page 3.
  QLabel* LabelChbar = nullptr;
  QComboBox* ComboChordBar = nullptr;
  QComboBox* ComboChordCells = nullptr;
  QLabel* LabelChordNotation = nullptr;
  QComboBox* ComboChordNotation = nullptr;
  QCheckBox* CheckProgressChord = nullptr;
  QLabel* LabelKD = nullptr;
  QComboBox* ComboKarDisplay = nullptr;
  QComboBox* ComboScrollSpeed = nullptr;
  QLabel* LabelKarFore = nullptr;
  QComboBox* ColorComboBoxFore = nullptr;
  QLabel* LabelKarBack = nullptr;
  QComboBox* ColorComboBoxBack = nullptr;
  QLabel* LabelKarInactive = nullptr;
  QComboBox* ColorComboBoxInactive = nullptr;
  QCheckBox* CheckBold = nullptr;
  QCheckBox* CheckKaraokeCentered = nullptr;
  QLabel* LabelKZ = nullptr;
  QComboBox* ComboKarSize = nullptr;
  QLabel* LabelKDMon = nullptr;
  QComboBox* ComboKarDisplayMon = nullptr;
  QComboBox* ComboScrollSpeedMon = nullptr;
  QCheckBox* CheckKarShodws = nullptr;
  QLabel* LabelChordsCalc = nullptr;
  QComboBox* ComboChordsCalc = nullptr;
  QLabel* LabelKZE = nullptr;
  QComboBox* ComboKarSizeExt = nullptr;
  QLabel* LabelColorChords = nullptr;
  QComboBox* ColorComboBoxChords = nullptr;
  QLabel* LabelColorForeChords = nullptr;
  QComboBox* ColorComboBoxForeChords = nullptr;
  QLabel* LabelSongBookSizes = nullptr;
  QLabel* Label15 = nullptr;  // lyrics size
  QComboBox* ComboBoxBookLyr = nullptr;
  QLabel* Label16 = nullptr;  // chords size
  QComboBox* ComboBoxBookChords = nullptr;
  QCheckBox* CheckMainScreenSongBookMode = nullptr;
  // Page 4.
  QLabel* Label18 = nullptr;  // the background heading
  QLabel* LabelBG = nullptr;
  QComboBox* ComboBackStyle = nullptr;
  QLabel* LabelBGmode = nullptr;
  QComboBox* ComboPicMode = nullptr;
  QLabel* LabelOpacity = nullptr;
  QSlider* TrackBarOpacity = nullptr;
  QLabel* Labelpict = nullptr;
  QPushButton* ButtonImageSel = nullptr;
  QLabel* Label19 = nullptr;  // the songlist heading
  QCheckBox* CheckSonglistMonochromatic = nullptr;
  QLabel* LabelSZ = nullptr;
  QComboBox* ComboSonglistSize = nullptr;
  QCheckBox* CheckSonglistOrphans = nullptr;
  QLabel* LabelRows = nullptr;
  QSpinBox* NumberBoxRow = nullptr;
  QLabel* LabelCols = nullptr;
  QSpinBox* NumberBoxCol = nullptr;
  QLabel* LabelSlistPos = nullptr;
  QComboBox* ComboSongListPosition = nullptr;
  QLabel* LabelSongEseguite = nullptr;
  QComboBox* ComboSongEseguite = nullptr;
  QCheckBox* CheckSongListDisableDragsort = nullptr;
  // Page 5.
  TOptionsCombo* ComboAudioOut = nullptr;
  TOptionsCombo* ComboAudioMode = nullptr;
  TOptionsCombo* ComboSecondAudioMode = nullptr;
  QLabel* LabelBuffer = nullptr;
  QSlider* TrackBarBuffer = nullptr;
  QLabel* LabelPreCue = nullptr;
  TOptionsCombo* ComboPreCue = nullptr;
  // Entry n here and entry n of ComboOutMode together show routing n: the device and its pan mode.
  std::array<TOptionsCombo*, 4> ComboOut{};      // ComboOut1..4
  std::array<TOptionsCombo*, 4> ComboOutMode{};  // ComboOutMode1..4
  // Page 6.
  QCheckBox* CheckVideoLegacyMode = nullptr;
  // Parent of the other video controls, so that disabling this one widget disables them all, while
  // CheckVideoLegacyMode stays outside and usable.
  QWidget* LayoutVideoOnFF = nullptr;
  QCheckBox* CheckVideoKeepRatio = nullptr;
  QComboBox* ComboVideoSize = nullptr;
  QComboBox* ComboVideoFps = nullptr;
  QLabel* LabelAudioVideoDelay = nullptr;
  QSlider* TrackBarAvSync = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Has to run before ConnectLists and before any method that fills or captions controls, since
  // those use the pointers without a null test.
  void CreateControls();  // options_window_ui.cpp
  void ConnectLists();    // options_window_lists.cpp
  void placePages();
  // Whoever sets this keeps the object alive until it is replaced, because the window never
  // deletes it.
  OptionsReinit* reinit_ = nullptr;
};

// Being inline, this is one variable shared by all sources that include the header. It starts
// null, so code that may run before the window exists has to test it.
inline TForm2* Form2 = nullptr;

}  // namespace zv
