// The options window's creation, show, apply and close.
#include "shell/windows/options_window.h"

#include "library/windows/interface_utils.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/midi/midi_out.h"
#include "playback/midi/sound_banks.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"
#include "shell/panels/song_grid.h"
#include "shell/startup/startup_steps.h"
#include "shell/window/main_window.h"
#include "shell/windows/options_table.h"
#include "shell/windows/options_window_lists.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include <tuple>

namespace zv {

void OptionsReinit::StopPlayback() { stop(); }
// The zv:: prefix is needed: inside the class the plain name means this method, which would call
// itself without end.
void OptionsReinit::MidiOutAllOff() { zv::MidiOutAllOff(); }
void OptionsReinit::LoadSoundBanks() { zv::LoadSoundBanks(); }
// The routing object gets the new table before the outputs are opened again.
void OptionsReinit::OpenAudioOutputs() {
  if (AudioRouting) AudioRouting->SetAudioRouting(AUDIO_OUTPUTS);
  InitBassOutputs(true);
}
void OptionsReinit::SetVideoLegacyMode(bool legacy) { zv::SetVideoLegacyMode(legacy); }

namespace {
// A single object for the whole program; SetReinit compares against its address to recognise the
// default.
OptionsReinit& programReinit() {
  static OptionsReinit reinit;
  return reinit;
}
}  // namespace

// CreateControls comes first because the connections and FormCreate use its widgets. Form2 is set
// last, so it never points to a half-built window through this constructor.
TForm2::TForm2(QWidget* parent) : QWidget(parent), reinit_(&programReinit()) {
  setObjectName(QStringLiteral("Form2"));
  CreateControls();
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  ConnectLists();
  FormCreate();
  Form2 = this;
}

TForm2::~TForm2() {
  // A window created later may have taken over Form2; its pointer is left alone.
  if (Form2 == this) Form2 = nullptr;
}

// Null selects the program's own steps, and null is returned when those were in use, so passing
// the result back restores the former state. The window does not own the object, which must live
// as long as it is set.
OptionsReinit* TForm2::SetReinit(OptionsReinit* reinit) {
  OptionsReinit* previous = reinit_;
  reinit_ = reinit ? reinit : &programReinit();
  return previous == &programReinit() ? nullptr : previous;
}

void TForm2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore after minimising. Reloading
  // then would discard choices not yet applied.
  if (!event->spontaneous()) FormShow();
}

void TForm2::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  FormClose();
}

// Adds 201 items, item 0 being -100, which matches the -100 offset in the table's row. It appends
// without clearing, so it must run once per window.
void TForm2::FormCreate() {
  for (int i = -100; i <= 100; ++i) {
    QString text = QString::number(i);
    if (i == -100) text = QStringLiteral("-100 (-1Tone)");
    if (i == -32) text = QStringLiteral("-32 (432Hz)");
    if (i == 0) text = QStringLiteral("0 (440Hz)");
    if (i == 100) text = QStringLiteral("100 (+1Tone)");
    ComboBoxFineTune->addItem(text);
  }
}

void TForm2::FormShow() {
  ButtonClose->setVisible(true);
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonZvsExport, ButtonZvsImport, LabelAndroidApps, ButtonAurelDownload})
    w->setVisible(false);
  // Set before the rows are shown, since the slider would clamp the option to its old range.
  TrackBarBuffer->setRange(15, 500);
  startup::RefreshMidiOutputs();

  OptionsClickCount = 0;
  // Flags left from an earlier visit would make Apply restart MIDI or audio without a change.
  MidiSettingsChanged = false;
  AudioSettingsChanged = false;

  Read_optpageLanguages();
  // The lists must be filled before the rows are shown, because a position cannot be selected in
  // an empty list.
  fill_combos();
  if (wMainW) wMainW->hide();

  // Controls are found by object name; a row whose control does not exist is skipped, here and in
  // Apply.
  for (const TOptionRow& row : OptionTable())
    if (QWidget* control = findChild<QWidget*>(row.control)) row.show(control);

  CheckTurboAudio->setEnabled(true);
  CheckTurboAudio->setText(Messages[41]);
  Label9->setEnabled(true);
  Label9->setText(Messages[40]);
  ComboWaitSeconds->setEnabled(true);
  ButtonOpenBrowser->setText(Messages[42]);
  CheckDontHideSongList->setText(Messages[189]);

  // The dependent controls follow the values just shown, whether or not a value changed.
  CheckBoxUseCoreMidiChange();
  ComboKarDisplayChange();
  ComboKarDisplayMonChange();
  ComboSongListPositionChange();
  ComboBackStyleChange();
  CheckVideoLegacyModeChange();
  TrackBarBufferChange();
  TrackBarOpacityChange();
  TrackBarAvSyncChange();

  QString version = QStringLiteral("Zonvale Gold v.") + ProgramVersionText + QStringLiteral(" 64bit");
  if (LOG_ON) version += QStringLiteral(" LOG ON");
  if (OSMajorVersion > 0) version += QStringLiteral(" OSv.") + QString::number(OSMajorVersion);
  LabelVersion->setText(version);
  LabelCredits->setText(
      QStringLiteral("Zonvale %1\nBuilt with open libraries: Qt 6 (LGPL-3.0), FluidSynth (LGPL-2.1), "
                     "PortAudio (MIT), mpg123 (LGPL-2.1), libsndfile (LGPL-2.1), SoundTouch (LGPL-2.1), "
                     "libsamplerate (BSD-2-Clause), FFmpeg (LGPL-2.1), RtMidi (MIT), libzip (BSD-3-Clause), "
                     "SQLite (public domain).")
          .arg(ProgramVersionText));
}

void TForm2::ButtonApplyClick() {
  // The casts copy the layout values before the rows overwrite the options; the comparison further
  // down needs the old ones.
  const std::tuple layout{bool(SONGLIST_BOTTOM), int(SONGLIST_ROWS), int(SONGLIST_COLS)};
  for (const TOptionRow& row : OptionTable())
    if (row.apply)
      if (QWidget* control = findChild<QWidget*>(row.control)) row.apply(control);

  // Playback stops and the notes are silenced before the banks are replaced.
  if (MidiSettingsChanged) {
    reinit_->StopPlayback();
    reinit_->MidiOutAllOff();
    reinit_->LoadSoundBanks();
  }
  // The rows have already written AUDIO_OUTPUTS, so the outputs open with the new routing. The
  // banks are loaded again after that, even if the MIDI step has just loaded them.
  if (AudioSettingsChanged) {
    reinit_->OpenAudioOutputs();
    reinit_->LoadSoundBanks();
    ClearCurrentSong();
    if (wMainW) {
      startup::FillAudioOutputList(*wMainW);
      startup::RESET_INTERFACE(*wMainW, 0);
    }
  }
  if (VideoSettingsChanged) reinit_->SetVideoLegacyMode(CheckVideoLegacyMode->isChecked());

  SAVE_OPTIONS();  // reports its own failure; the window closes all the same
  startup::SAVE_SONGLISTS();
  if (wMainW) {
    startup::APPLY_VISUAL_OPTION(*wMainW, 1);
    // An open list kept in its old layout would be drawn into the wrong cells.
    if (layout != std::tuple{bool(SONGLIST_BOTTOM), int(SONGLIST_ROWS), int(SONGLIST_COLS)} &&
        !wMainW->PanelSongList->isHidden())
      RelayoutSongGrid(*wMainW);
  }
  // Closing runs closeEvent and through it FormClose, which brings the main window back after the
  // new options are in place.
  close();
}

void TForm2::ButtonCloseClick() { close(); }

// Hiding and showing again leads through showEvent to FormShow, which reads the options afresh and
// drops unapplied choices. A hide sends no close event, so FormClose does not run. A hidden window
// needs nothing, as its next show reads the options anyway.
void TForm2::ReloadFromOptions() {
  if (!isVisible()) return;
  hide();
  show();
}

void TForm2::FormClose() {
  if (wMainW) wMainW->setVisible(true);
}

// Clicks and double clicks handled here return true and go no further. A resize of PagesArea only
// repositions the pages and still reaches the base class.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PagesArea && event->type() == QEvent::Resize) {
    placePages();
  } else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == LabelVersion) {
      LabelVersionClick();
      return true;
    }
    if (watched == labelpmsweb) {
      labelpmswebClick();
      return true;
    }
    // A widget without this property yields an invalid value, which reads as false.
    if (watched->property("logGesture").toBool()) {
      LabelCTZClick();
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == TrackBarBuffer) {
      TrackBarBufferDblClick();
      return true;
    }
    if (watched == TrackBarAvSync) {
      TrackBarAvSyncDblClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Each page keeps its own x and takes the area's full size, so pages placed side by side or slid
// aside are not pulled back to the left edge.
void TForm2::placePages() {
  for (QScrollArea* page : VertScrollBox) page->setGeometry(page->x(), 0, PagesArea->width(), PagesArea->height());
}

}  // namespace zv
