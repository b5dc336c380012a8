// The options window's captions and lists, page switching, dependent controls, change flags, value
// labels, actions (picture, songlist editor, MIDI refresh, web page, reset) and the two hidden gestures.
#include "shell/windows/options_window_lists.h"

#include "library/lists/current_list.h"
#include "library/windows/interface_utils.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/midi/midi_out.h"
#include "playback/midi/sound_banks.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/transport/audio_routing.h"
#include "shell/panels/panel_services.h"
#include "shell/startup/startup_steps.h"
#include "shell/window/main_window.h"
#include "shell/windows/options_window.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>

namespace zv {

// Wires the controls to their behaviour and fills them with text. Captions and many list entries
// come from the Messages table by number, device lists from the MIDI and audio state. ConnectLists
// sets up two kinds of reaction: handlers that keep dependent controls and value labels in step
// after any change, and flags raised only by what the user does. Page buttons start a pair of
// slides, and the end of a slide hides the page that left. Both hidden gestures count clicks in
// OptionsClickCount, and the reset button reaches the same reset code by presetting that count.
TOptionsCombo::TOptionsCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, &TOptionsCombo::touched);
}

// Emits before the list opens, so looking without choosing already counts. A choice then emits a
// second time through activated, which does no harm because the receivers only set a flag to true.
void TOptionsCombo::showPopup() {
  emit touched();
  QComboBox::showPopup();
}

namespace {

// Both ends are included: 304 to 307 gives four entries, with Messages[304] at index 0. A first
// number above the last gives an empty list. The numbers are not checked against the size of the
// table.
QStringList messageRange(int first, int last) {
  QStringList items;
  for (int i = first; i <= last; ++i) items << Messages[std::size_t(i)];
  return items;
}

// Clearing sets the current index to -1, and adding to the empty list selects entry 0, so the
// earlier choice is lost and connected currentIndexChanged handlers run. With no items the index
// stays at -1. The activated signal is not emitted, so no change flag is raised.
void refill(QComboBox* combo, const QStringList& items) {
  combo->clear();
  combo->addItems(items);
}

// Works on a copy of the palette, so the button's other colours are kept. fromRgba reads the top
// byte as alpha, which is why the callers' values begin with FF.
void setTextColour(QPushButton* button, QRgb argb) {
  QPalette p = button->palette();
  p.setColor(QPalette::ButtonText, QColor::fromRgba(argb));
  button->setPalette(p);
}

}  // namespace

void TForm2::ConnectLists() {
  for (int k = 0; k < 6; ++k) {
    // k is captured by value, since the loop variable is gone by the time the signal arrives. The
    // handlers count pages from 1.
    connect(ButtonOptionsPanel[std::size_t(k)], &QPushButton::clicked, this, [this, k] { ButtonOptionsPanelClick(k + 1); });
    connect(ScrollAnimation[std::size_t(k)], &QPropertyAnimation::finished, this, [this, k] { ScrollAnimation5Finish(k + 1); });
  }
  // Matches the state CreateControls leaves, with page 1 visible and the others hidden. Later
  // clicks move the highlight along with the page.
  setTextColour(ButtonOptionsPanel[0], 0xFFFFD700);
  for (int k = 1; k < 6; ++k) setTextColour(ButtonOptionsPanel[std::size_t(k)], 0xFFDCDCDC);

  // currentIndexChanged and toggled also fire when the program sets a value, so the dependent
  // controls follow when options are loaded and not just when the user clicks.
  connect(ComboKarDisplay, &QComboBox::currentIndexChanged, this, [this] { ComboKarDisplayChange(); });
  connect(ComboKarDisplayMon, &QComboBox::currentIndexChanged, this, [this] { ComboKarDisplayMonChange(); });
  connect(ComboSongListPosition, &QComboBox::currentIndexChanged, this, [this] { ComboSongListPositionChange(); });
  connect(ComboBackStyle, &QComboBox::currentIndexChanged, this, [this] { ComboBackStyleChange(); });
  connect(ComboPicMode, &QComboBox::currentIndexChanged, this, [this] { ComboBackStyleChange(); });
  connect(CheckBoxUseCoreMidi, &QCheckBox::toggled, this, [this] { CheckBoxUseCoreMidiChange(); });
  connect(CheckBoxUseZse, &QCheckBox::toggled, this, [this] { CheckBoxUseZseChange(); });
  connect(CheckVideoLegacyMode, &QCheckBox::toggled, this, [this] { CheckVideoLegacyModeChange(); });
  connect(TrackBarBuffer, &QSlider::valueChanged, this, [this] { TrackBarBufferChange(); });
  connect(TrackBarOpacity, &QSlider::valueChanged, this, [this] { TrackBarOpacityChange(); });
  connect(TrackBarAvSync, &QSlider::valueChanged, this, [this] { TrackBarAvSyncChange(); });

  // Change flags: the user's own clicks and choices only.
  auto midi = [this] { MidiSettingsChanged = true; };
  // clicked is not emitted by setChecked, so when one of the two output boxes switches the other,
  // the flag still comes from the box the user clicked.
  for (QCheckBox* box : {CheckBoxUseCoreMidi, CheckBoxUseZse, CheckMidiFX, CheckBoxMfx})
    connect(box, &QCheckBox::clicked, this, midi);
  connect(ComboMidiOut, &TOptionsCombo::touched, this, midi);
  auto audio = [this] { AudioSettingsChanged = true; };
  // ComboDrumFxMode sits on the MIDI page but counts as an audio setting, so touching it does not
  // raise the MIDI flag.
  for (TOptionsCombo* combo : {ComboAudioOut, ComboAudioMode, ComboSecondAudioMode, ComboPreCue, ComboDrumFxMode})
    connect(combo, &TOptionsCombo::touched, this, audio);
  for (int n = 0; n < 4; ++n) {
    connect(ComboOut[std::size_t(n)], &TOptionsCombo::touched, this, audio);
    connect(ComboOutMode[std::size_t(n)], &TOptionsCombo::touched, this, audio);
  }
  // The same box has a toggled connection above: that one updates the video group after any
  // change, while this one notes only a user's click.
  connect(CheckVideoLegacyMode, &QCheckBox::clicked, this, [this] { VideoSettingsChanged = true; });

  connect(ButtonImageSel, &QPushButton::clicked, this, [this] { ButtonImageSelClick(); });
  connect(ButtonOpenBrowser, &QPushButton::clicked, this, [this] { ButtonOpenBrowserClick(); });
  connect(ButtonMidiRefresh, &QPushButton::clicked, this, [this] { ButtonMidiRefreshClick(); });
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
}

// Can be called again to change the language, since it only overwrites texts. The controls must
// exist, because each pointer in the table is used without a test.
void TForm2::Read_optpageLanguages() {
  const auto& m = Messages;
  const std::pair<QWidget*, QString> captions[] = {
      {ButtonApply, m[44]},
      {CheckTurboStart, m[45]},
      {CheckShowNextFullscreen, m[50]},
      {CheckKarShodws, m[55]},
      {LabelKD, m[61]},
      {CheckTr4Mute, m[46]},
      {CheckTimeInFullscreen, m[51]},
      {CheckBold, m[56]},
      {LabelSZ, m[62]},
      {LabelTrAss, m[47]},
      {LabelKZ, m[63]},
      {LabelKZE, m[63] + QStringLiteral(" (Karaoke Monitor)")},
      {CheckStop, m[48]},
      {CheckMidiFX, m[58]},
      {LabelCTZ, m[64]},
      {CheckKaraokeCentered, m[49]},
      {CheckAutoFullScreen, m[54]},
      {LabelBG, m[59]},
      {LabelBGmode, m[60]},
      {CheckWaitAlways, m[65]},
      {LabelChbar, m[66]},
      {LabelSongBookSizes, m[209]},
      {CheckDisableAutostart, m[81]},
      {CheckBoxUseZse, m[107]},
      {CheckBoxUseCoreMidi, m[108]},
      {CheckBankInfo, m[109]},
      {LabelChordNotation, m[113]},
      {CheckBoxMfx, m[114]},
      {CheckProgressMelody, m[115]},
      {CheckBoxAurelRemap, m[116]},
      {LabelKarFore, m[134]},
      {LabelKarBack, m[135]},
      {LabelKarInactive, m[136]},
      {CheckSonglistMonochromatic, m[157]},
      {CheckProgressChord, m[158]},
      {CheckSonglistOrphans, m[159]},
      {LabelKDMon, m[162]},
      {LabelSlistPos, m[190]},
      {LabelChordsCalc, m[196]},
      {LabelRows, m[193]},
      {LabelCols, m[194]},
      {LabelPreCue, m[200] + QStringLiteral(" (device)")},
      {LabelColorChords, m[207]},
      {LabelColorForeChords, m[208]},
      {CheckMainScreenSongBookMode, m[210]},
      {CheckVideoKeepRatio, m[256]},
      {CheckVideoLegacyMode, m[261]},
      {LabelSongEseguite, m[250]},
      {CheckSongListDisableDragsort, m[262]},
  };
  // QWidget has no setText, but labels, check boxes and push buttons all have a text property, so
  // one table serves the three kinds. A control without that property would take the value
  // silently and show nothing.
  for (const auto& [control, text] : captions) control->setProperty("text", text);
  // These two labels join a message with the slider's current value, so they are composed by their
  // handlers instead of being listed in the table.
  TrackBarBufferChange();
  TrackBarAvSyncChange();
}

void TForm2::fill_combos() {
  const auto& m = Messages;
  refill(ComboWaitSeconds, messageRange(263, 273));
  refill(ComboBackStyle, messageRange(274, 281));
  refill(ComboPicMode, messageRange(282, 287));
  refill(ComboKarDisplay, messageRange(304, 307));
  refill(ComboSonglistSize, messageRange(288, 292));
  QStringList sizes;
  for (const QString& name : KaraokeSizeNames) sizes << name;
  refill(ComboKarSize, sizes);
  refill(ComboKarSizeExt, sizes);
  refill(ComboControlsSize, messageRange(313, 317));
  refill(ComboKarDisplayMon, messageRange(304, 307));
  refill(ComboChordBar, QStringList{m[7]} + messageRange(289, 293));
  FillMidiOutCombo();
  refill(ComboChordNotation, messageRange(110, 112));
  FillAudioOutputCombos();
  const QStringList routed{QStringLiteral("A/R OUT 1"), QStringLiteral("A/R OUT 2"), QStringLiteral("A/R OUT 3"),
                           QStringLiteral("A/R OUT 4")};
  // The routed names start at index 2 here, at 3 in ComboAudioMode and at 1 in ComboPreCue, so an
  // index from one list means something else in another.
  refill(ComboSecondAudioMode, messageRange(174, 175) + routed);
  refill(ComboAudioMode, QStringList{QStringLiteral("STEREO mode / Main Out"),
                                     QStringLiteral("MAIN MONO Left / Metronome Right"),
                                     QStringLiteral("MAIN MONO Right / Metronome Left")} +
                             routed);
  refill(ComboPreCue, QStringList{QStringLiteral("MAIN (default)")} + routed);
  refill(ComboDrumFxMode, messageRange(184, 185));
  refill(ComboSongListPosition, messageRange(191, 192));
  refill(ComboChordsCalc, messageRange(197, 199));
  refill(ComboSongEseguite, messageRange(251, 254));
}

// Entries keep the order of MidiOutDestinations, so the index in the list is the index of the
// destination.
void TForm2::FillMidiOutCombo() {
  ComboMidiOut->clear();
  for (const tMidiOuts& out : MidiOutDestinations) ComboMidiOut->addItem(out.outname);
}

// Refills the five device lists from a single query, so an index stands for the same device in
// each of them, then selects the main output and the four routings.
void TForm2::FillAudioOutputCombos() {
  int selected = 0;
  const QStringList devices = GetOutputDevices(selected);
  for (QComboBox* combo : {static_cast<QComboBox*>(ComboAudioOut), static_cast<QComboBox*>(ComboOut[0]),
                           static_cast<QComboBox*>(ComboOut[1]), static_cast<QComboBox*>(ComboOut[2]),
                           static_cast<QComboBox*>(ComboOut[3])})
    refill(combo, devices);
  // An index outside the list becomes -1, no selection: output 5 with three devices shows an empty
  // box instead of the first device, which refill had selected.
  auto select = [](QComboBox* combo, int index) { combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1); };
  select(ComboAudioOut, selected);
  for (int n = 0; n < 4; ++n) {
    // The running routing table wins when there is one; otherwise the stored AUDIO_OUTPUTS entry
    // is shown.
    const TOutRouting r = AudioRouting ? AudioRouting->GetRouting(n) : AUDIO_OUTPUTS[std::size_t(n)];
    select(ComboOut[std::size_t(n)], r.AudioOutID);
    select(ComboOutMode[std::size_t(n)], r.PanMode);
  }
}

// Slides the chosen page in from the right and whatever page is showing out to the left. With
// pages 1024 wide, the new one goes from x 1024 to 0 and the old one from 0 to -1024. Clicking the
// button of the page already shown slides it in again.
void TForm2::ButtonOptionsPanelClick(int page) {
  const int width = VertScrollBox[0]->width();
  for (int k = 1; k <= 6; ++k) {
    QScrollArea* box = VertScrollBox[std::size_t(k - 1)];
    QPropertyAnimation* slide = ScrollAnimation[std::size_t(k - 1)];
    if (k == page) {
      // A hidden page has to be shown before its slide or the movement would not be seen; raising
      // it keeps it above the page that is leaving.
      box->setVisible(true);
      box->raise();
      slide->stop();
      slide->setStartValue(QPoint(width, 0));
      slide->setEndValue(QPoint(0, 0));
      slide->start();
      setTextColour(ButtonOptionsPanel[std::size_t(k - 1)], 0xFFFFD700);
    } else {
      // Pages already hidden are not animated; only their button colour is set.
      if (box->isVisible()) {
        slide->stop();
        slide->setStartValue(QPoint(0, 0));
        slide->setEndValue(QPoint(-width, 0));
        slide->start();
      }
      setTextColour(ButtonOptionsPanel[std::size_t(k - 1)], 0xFFDCDCDC);
    }
  }
}

void TForm2::ScrollAnimation5Finish(int page) {
  QScrollArea* box = VertScrollBox[std::size_t(page - 1)];
  // A page that left rests at minus its width and is hidden, while one that arrived rests at 0 and
  // stays. Hiding it earlier would cut its slide short.
  if (box->x() < 0) box->setVisible(false);
}

// Index 3 is the last of the four display modes, Messages[307]; the speed list is hidden for the
// other three.
void TForm2::ComboKarDisplayChange() { ComboScrollSpeed->setVisible(ComboKarDisplay->currentIndex() == 3); }

void TForm2::ComboKarDisplayMonChange() { ComboScrollSpeedMon->setVisible(ComboKarDisplayMon->currentIndex() == 3); }

// Rows and columns can be set only with the second position chosen, index 1, which shows
// Messages[192].
void TForm2::ComboSongListPositionChange() {
  const bool below = ComboSongListPosition->currentIndex() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{NumberBoxRow, NumberBoxCol, LabelRows, LabelCols}) w->setEnabled(below);
}

void TForm2::ComboBackStyleChange() {
  const int style = ComboBackStyle->currentIndex();
  // Styles 6 and 7 are the last two of the eight entries and the ones ButtonImageSelClick opens
  // the browser for, so both places must change together.
  const bool pictures = style == 6 || style == 7;
  ButtonImageSel->setEnabled(pictures);
  ComboPicMode->setEnabled(pictures);
}

// Keeps the two output boxes opposite. Ticking this one while the other is ticked unticks the
// other, whose handler finds them already different and stops, so the calls do not go round in
// circles.
void TForm2::CheckBoxUseCoreMidiChange() {
  const bool external = CheckBoxUseCoreMidi->isChecked();
  if (CheckBoxUseZse->isChecked() == external) CheckBoxUseZse->setChecked(!external);  // runs its handler once
  // Needs the internal synthesiser chosen and at least three sound banks; with two banks it stays
  // disabled even then.
  CheckBoxAurelRemap->setEnabled(!external && SoundBankCount >= 3);
  ComboMidiOut->setEnabled(external);
  LabelMidiOut->setEnabled(external);
}

// Changes only the other box. The enabled states are then set by that box's handler, so they are
// written in one place whichever box was clicked.
void TForm2::CheckBoxUseZseChange() {
  const bool synth = CheckBoxUseZse->isChecked();
  if (CheckBoxUseCoreMidi->isChecked() == synth) CheckBoxUseCoreMidi->setChecked(!synth);
}

void TForm2::CheckVideoLegacyModeChange() { LayoutVideoOnFF->setEnabled(!CheckVideoLegacyMode->isChecked()); }

void TForm2::TrackBarBufferChange() {
  LabelBuffer->setText(Messages[57] + u' ' + QString::number(TrackBarBuffer->value()) + QStringLiteral("ms"));
}

void TForm2::TrackBarOpacityChange() {
  LabelOpacity->setText(Messages[43] + QString::number(TrackBarOpacity->value()) + u'%');
}

void TForm2::TrackBarAvSyncChange() {
  LabelAudioVideoDelay->setText(Messages[255] + QStringLiteral("\n(") + QString::number(TrackBarAvSync->value()) +
                                QStringLiteral(" ms)"));
}

void TForm2::TrackBarBufferDblClick() { TrackBarBuffer->setValue(100); }

void TForm2::TrackBarAvSyncDblClick() { TrackBarAvSync->setValue(150); }

void TForm2::ButtonImageSelClick() {
  const int style = ComboBackStyle->currentIndex();
  // No selection, index -1, takes this branch too.
  if (style != 6 && style != 7) {
    Labelpict->setText(QStringLiteral("[no picture/s]"));
    IMAGE_PERC.clear();
    return;
  }
  const BrowserModeType mode = style == 6 ? BMT_PicCustom : BMT_PicFolder;
  BrowserMode = mode;
  // The callback holds its own copies of both values, so it can compare with what they were before
  // the browser opened.
  const QString picture = IMAGE_PERC;
  const std::uint32_t backStyle = BACK_STYLE;
  // The browser keeps its choice in IMAGE_PERC and BACK_STYLE; the window then shows the options again,
  // so that changes not applied yet are dropped, as after any other Show.
  Shell().ShowFileBrowserModal(mode, this, [this, picture, backStyle] {
    // If neither value changed there is no reload, and changes still waiting in the controls are
    // kept.
    if (IMAGE_PERC != picture || BACK_STYLE != backStyle) ReloadFromOptions();
  });
}

void TForm2::ButtonOpenBrowserClick() {
  CurrentSonglist = -1;
  Panels().OpenSonglistEditor(-2);
}

void TForm2::ButtonMidiRefreshClick() {
  // The destinations have to be renewed first, because the list is filled from them.
  startup::RefreshMidiOutputs();
  FillMidiOutCombo();
  if (ComboMidiOut->count() > 0 && ComboMidiOut->currentIndex() < 0) ComboMidiOut->setCurrentIndex(0);
}

void TForm2::labelpmswebClick() {
  // The maker's page lives on the web service's host, which the web synchronisation keeps; without it
  // there is no address to open.
  LogTag(QStringLiteral("Options"), QStringLiteral("no web service host known: the maker's page is not opened"));
}

// With the log off, ten clicks do nothing visible and the eleventh switches it on. With the log
// on, a single click switches it off and sets the count to 0, so the second test fails in that
// same call.
void TForm2::LabelCTZClick() {
  ++OptionsClickCount;
  if (LOG_ON) {
    OptionsClickCount = 0;
    LOG_ON = false;
    ShowMessage(QStringLiteral("Dev log disabled"));
  }
  if (OptionsClickCount > 10) {
    LOG_ON = true;
    // Back to 0: left above 10, one more click on the version label would reset every option.
    OptionsClickCount = 0;
    ShowMessage(QStringLiteral("Dev log active"));
  }
}

// Clicks one to ten only count; the eleventh resets. Clicks on the log gesture's labels count
// towards it as well.
void TForm2::LabelVersionClick() {
  ++OptionsClickCount;
  if (OptionsClickCount <= 10) return;
  OptionsClickCount = 0;
  QFile::remove(OptionsFilePath);  // a missing file is no error: the defaults are written anew
  // The defaults must be in memory before the save, which writes the file just removed.
  SET_DEFAULT_OPTIONS();
  SAVE_OPTIONS();
  if (wMainW) startup::APPLY_VISUAL_OPTION(*wMainW, 0);
  close();
  ShowMessage(QStringLiteral("OPTION RESET"));
}

void TForm2::ButtonResetClick() {
  // The answer arrives through the callback, so nothing is reset in this method itself.
  AskYesNoLater(this, QStringLiteral("Reset options to default values?"), [this](bool yes) { ResetOptionsAnswer(yes); });
}

void TForm2::ResetOptionsAnswer(bool yes) {
  if (!yes) return;
  // LabelVersionClick raises this to 12, passes its test of more than 10 and sets the count back
  // to 0, so the button and the gesture share one reset.
  OptionsClickCount = 11;
  LabelVersionClick();
}

}  // namespace zv
