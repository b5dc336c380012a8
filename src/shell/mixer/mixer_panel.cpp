// The mixer's routines: opening and closing, the quick mixes and the channel volumes they send, the
// detail's place, and the strips' tick duty.
#include "shell/mixer/mixer_panel.h"

#include "media/video/video_control.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "playback/gui/widget_scale.h"
#include "playback/midi/channel_sends.h"
#include "playback/midi/instrument_names.h"
#include "playback/start/companion_mp3.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_detail.h"
#include "shell/tick/tick_texts.h"
#include "shell/window/main_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QVariantAnimation>

namespace zv {

namespace {

// Widths at scale 1; the control-size option scales them as it scales the mixer.
constexpr int kStripsWidth = 241;
constexpr int kDetailWidth = 240;
// The panel's width with the strips alone; the opening slide runs from here to kWide and the
// closing one back.
constexpr int kNarrow = 240;
constexpr int kWide = 480;


// The tick comes here with mostly unchanged texts, which are left alone.
void setTextIfDifferent(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

// The array is written first, because SendChannelMixLevel takes the level from there.
void setVolume(int ch, int value) {
  ChannelVolume[MixerChannel(ch)] = std::uint8_t(value);
  SendChannelMixLevel(ch);
}

// The channel's own volume is not looked at, so this is also true when all sixteen are at 0.
bool othersSilent(int ch) {
  for (int i = 0; i < 16; ++i)
    if (i != ch && ChannelVolume[std::size_t(i)] != 0) return false;
  return true;
}

int levelAverage(audio::Handle stream) {
  if (!stream) return 0;
  const std::int64_t level = audio::channelGetLevel(stream);
  if (level < 0) return 0;
  // The left level is in the low 16 bits and the right in the next 16: 20000 and 10000 average to
  // 15000. A negative answer was already taken as silence.
  return int(((level & 0xFFFF) + ((level >> 16) & 0xFFFF)) / 2);
}

// No stream, or a negative level, empties both bars.
void showLevels(QProgressBar* left, QProgressBar* right, audio::Handle stream) {
  const std::int64_t level = stream ? audio::channelGetLevel(stream) : 0;
  left->setValue(level < 0 ? 0 : int(level & 0xFFFF));
  right->setValue(level < 0 ? 0 : int((level >> 16) & 0xFFFF));
}

}  // namespace

// ---- channel volumes ---------------------------------------------------------------------------
void SendChannelMixLevel(int ch) {
  if (ch < 0 || ch > 15) return;
  if (CurrentSong.tipo == mftMidi) {
    audio::midiStreamEvent(CurrentStream(), ch, audio::kMidiEventMixLevel, ChannelVolume[MixerChannel(ch)]);
    // Without USE_ZSE the channel's volume is sent as well as the stream's mix level.
    if (!USE_ZSE) SendChannelVolume(ch);
  } else if (CurrentSong.tipo == mftZMT) {
    SetSongVolume(float(SongVolume));  // recomputes every track's level
  }
}

void ToggleChannelMute(int ch) {
  if (ch < 0 || ch > 15) return;
  // The earlier level is not remembered: a channel at 80 goes to 0 and comes back at 100.
  setVolume(ch, ChannelVolume[MixerChannel(ch)] != 0 ? 0 : 100);
}

void KeepBassAndDrums() {
  if (CurrentSong.tipo != mftMidi) return;
  // Indexes 1 and 9 are MIDI channels 2 and 10. Both are set to 100, so they are heard even if
  // they were muted before.
  for (int ch = 0; ch < 16; ++ch) setVolume(ch, ch == 1 || ch == 9 ? 100 : 0);
}

void UnmuteAllChannels() {
  // Works for package tracks too, since SendChannelMixLevel chooses the way by song type.
  for (int ch = 0; ch < 16; ++ch) setVolume(ch, 100);
}

void SoloDrums() {
  if (CurrentSong.tipo == mftMidi) SoloChannel(9);
}

void SoloChannel(int ch) {
  if (ch < 0 || ch > 15) return;
  // A second solo on the same channel undoes the first: after a solo of channel 3 the others are
  // at 0, so the next call brings all sixteen back to 100.
  if (othersSilent(ch)) {
    UnmuteAllChannels();
    return;
  }
  for (int i = 0; i < 16; ++i) setVolume(i, i == ch ? 100 : 0);
}

void SetMixerControlsRef(TwMainW& w) {
  if (!w.Mixer) return;
  for (int i = 0; i < 16; ++i) {
    // Widget names count from 1, so slot 0 looks for "LabelInst1". findChild gives null when there
    // is no such widget.
    w.Mixer->MixerStripLabels[std::size_t(i)] = w.findChild<QLabel*>(QStringLiteral("LabelInst%1").arg(i + 1));
    w.Mixer->MixerStripMeters[std::size_t(i)] = w.findChild<QProgressBar*>(QStringLiteral("ProgressInst%1").arg(i + 1));
  }
}

// ---- the panel ----------------------------------------------------------------------------------
int TMixerPanel::scaled(int width) const { return qRound(width * ScaleFactorsOf(w_.PanelMixer).horizontal); }

void TMixerPanel::ButtonMixerClick() {
  // Read before anything changes, as the rest of the click depends on it: true means this click
  // closes the mixer.
  const bool wasVisible = w_.PanelMixer->isVisible();
  // A slide still running must not go on changing the width that is fixed below.
  MixerOpeningAnimation->stop();
  if (FULLSCREEN_MIXER) {
    w_.PanelMixer->setFixedWidth(std::max(scaled(kWide), w_.PanelBackGround->width()));
    // The top panel and the status bar give way while the mixer fills the window and return when
    // it closes.
    w_.PanelTop->setVisible(wasVisible);
    w_.StatusBar1->setVisible(wasVisible);
  } else {
    if (!FullScreenView) {
      w_.PanelTop->show();
      // The status bar comes back only if the song list is not open.
      w_.StatusBar1->setVisible(!w_.PanelSongList->isVisible());
    }
    w_.PanelMixer->setFixedWidth(scaled(kNarrow));
  }
  w_.PanelMixer->setVisible(!wasVisible);
  // The platform player's picture would stay on top of the mixer that fills the window.
  if (VIDEO_LEGACY_MODE && FULLSCREEN_MIXER)
    if (QWidget* video = media::LegacyPlayerControlMain()) video->setVisible(wasVisible);
  if (CurrentSong.tipo == mftMidi) PaintMetronomeButton();
  // Disabling a field takes the keyboard focus from it; enabling it again at once leaves it usable
  // but unfocused.
  w_.EditStartPoint->setEnabled(false);
  w_.EditStartPoint->setEnabled(true);
  w_.FMixerInstrumentMode = false;
  LayoutColumns();
  if (!wasVisible) ShowSongSettings();  // right at once, not a tick later
}

void TMixerPanel::ButtonMixFunc(int tag) {
  switch (tag) {
    case 0: ToggleChannelMute(TR4_NUMT); break;
    case 1: KeepBassAndDrums(); break;
    case 2: SoloDrums(); break;
    case 3: UnmuteAllChannels(); break;
    default: break;
  }
}

void TMixerPanel::LabelInstClick(int ch) {
  // One click is swallowed while the flag is up, and lowering it lets the next one open the
  // detail.
  if (w_.StopGesture) {
    w_.StopGesture = false;
    return;
  }
  Detail->ShowMixerStripInfo(ch);
}

void TMixerPanel::LabelInstMouseDown(int ch, Qt::MouseButton button) {
  if (button != Qt::RightButton) return;
  ToggleChannelMute(ch);
  // An open detail is filled again so its volume shows the mute; if it was on another channel, it
  // moves to this one.
  if (w_.VertScrollBoxDetail->isVisible()) Detail->ShowMixerStripInfo(ch);
}

void TMixerPanel::MixerAnimation(bool closing) {
  if (FULLSCREEN_MIXER) return;  // the full-window mixer keeps its width; the detail sits beside the strips
  const int width = w_.PanelMixer->width();
  if (closing) {
    // Already narrow, so there is nothing to slide; the opening branch leaves in the same way at
    // full width.
    if (width <= scaled(kNarrow)) return;
    MixerOpeningAnimation->stop();
    MixerOpeningAnimation->setStartValue(double(scaled(kWide)));
    MixerOpeningAnimation->setEndValue(double(scaled(kNarrow)));
  } else {
    if (width >= scaled(kWide)) return;
    // The detail is placed and shown before the slide starts, so the growing panel uncovers it.
    detailBeside_ = true;
    LayoutColumns();
    w_.VertScrollBoxDetail->show();
    MixerOpeningAnimation->stop();
    MixerOpeningAnimation->setStartValue(double(scaled(kNarrow)));
    MixerOpeningAnimation->setEndValue(double(scaled(kWide)));
  }
  MixerOpeningAnimation->start();
}

void TMixerPanel::ButtonCloseDetailClick() {
  if (MIXER_ANIMATION && !FULLSCREEN_MIXER) {
    MixerAnimation(true);
  } else {
    w_.VertScrollBoxDetail->hide();
  }
}

void TMixerPanel::PlaceDetail(int ch) {
  QLabel* caption = w_.LabelInst[MixerChannel(ch)];
  // The marker covers the caption's row across the parent's width, and lowering it keeps the
  // caption readable on top.
  w_.RectangleChSel->setGeometry(0, caption->y(), w_.RectangleChSel->parentWidget()->width(), caption->height());
  w_.RectangleChSel->lower();
  w_.RectangleChSel->show();
  // At scale 1 the columns need 241 + 240 = 481, and the full-window mixer must be wider than that
  // to show them side by side. Otherwise the detail slides out, or without animation covers the
  // strips.
  if (FULLSCREEN_MIXER && scaled(kStripsWidth + kDetailWidth) < w_.PanelMixer->width()) {
    detailBeside_ = true;
    LayoutColumns();
    w_.VertScrollBoxDetail->show();
  } else if (MIXER_ANIMATION) {
    MixerAnimation(false);
  } else {
    detailBeside_ = false;
    LayoutColumns();
    w_.VertScrollBoxDetail->show();
    // Both columns now start at x 0, so the detail has to be brought to the front.
    w_.VertScrollBoxDetail->raise();
  }
}

// Must run again after detailBeside_ or the panel's height or scale changes, as the positions are
// fixed numbers. At scale 1 the detail starts at x 241 beside the strips, or at 0 over them.
void TMixerPanel::LayoutColumns() {
  const int h = w_.PanelMixer->height();
  VertScrollBox1->setGeometry(0, 0, scaled(kStripsWidth), h);
  w_.VertScrollBoxDetail->setGeometry(detailBeside_ ? scaled(kStripsWidth) : 0, 0, scaled(kDetailWidth), h);
}

void TMixerPanel::ButtonMetronomeClick() {
  MetronomeOn = !MetronomeOn;
  PaintMetronomeButton();
}

// The look follows from MetronomeOn alone, so it can be repainted at any time; opening the mixer
// does so for MIDI songs.
void TMixerPanel::PaintMetronomeButton() {
  const bool on = MetronomeOn;
  ButtonMetronome->setProperty("styleName", on ? QStringLiteral("buttonstyleMetronomeOn")
                                               : QStringLiteral("buttonstyleMetronome"));
  ButtonMetronome->setStyleSheet(on ? QStringLiteral("color: #00CED1;") : QString());
}

void TMixerPanel::ShowSongSettings() {
  const bool midi = CurrentSong.tipo == mftMidi;
  // Read once, so the label and the slider show the same number within a pass.
  const int volume = SongVolume;
  setTextIfDifferent(LabelMixerTone, QStringLiteral("Key ") + QString::number(KeyShift));
  setTextIfDifferent(LabelMixerTempo, TempoLabelText(midi, TempoFactor, CurrentBpm));
  setTextIfDifferent(LabelMixerTimeSig, midi ? TimeSignatureText.get() : QStringLiteral("-"));
  setTextIfDifferent(LabelMixerSongVolume, QStringLiteral("Vol ") + QString::number(volume));
  // Not under the performer's finger: the slider follows what the song's settings, its events, the
  // remote link or the top bar set.
  if (!MixerSongVolume->isSliderDown() && MixerSongVolume->value() != volume) {
    // Without the blocker the slider would report this as a change made by the user.
    const QSignalBlocker block(MixerSongVolume);
    MixerSongVolume->setValue(volume);
  }
}

// ---- the strips' tick duty ------------------------------------------------------------------------
void TMixerPanel::setMuteLook(int ch) {
  const bool muted = ChannelVolume[MixerChannel(ch)] == 0;
  SetLabelTextColor(w_.LabelInst[MixerChannel(ch)], muted ? 0xFF708090 : 0xFFF5F5F5);
  QPushButton* sw = Detail->ButtonTrackMuteSw;
  // The detail has a single switch for whichever channel it shows. Only that channel's strip may
  // write it, or the last of the sixteen would decide its text.
  if (sw->property("Tag").toInt() == ch) {
    const QString text = muted ? QStringLiteral("OFF") : QStringLiteral("ON");
    if (sw->text() != text) sw->setText(text);
  }
}

void TMixerPanel::updateMidiStrip(int ch) {
  const std::size_t k = MixerChannel(ch);
  setMuteLook(ch);
  int v = ChannelNoteVelocity[k];
  // Values from 128 up lie outside the velocity range and count as no note.
  if (v >= 128) v = 0;
  ProgressInst[k]->setValue(v);
  // Each pass takes 10 off, so a velocity of 100 is at 0 after ten passes. Anything below 11 goes
  // straight to 0, which keeps the subtraction from going negative and wrapping in the byte.
  ChannelNoteVelocity[k] = std::uint8_t(v < 11 ? 0 : v - 10);  // a note fades out over about a second
  const int program = ChannelProgram[k], bank = ChannelBank[k];
  const bool drums = ch == 9 || ch == DrumChannel;
  QString name = drums ? DrumKitNames[std::size_t(program)] : PatchNames[std::size_t(program) * 256 + std::size_t(bank)];
  // A name of one character or less counts as missing: a sound falls back to its bank 0 name
  // marked with "@ ", a kit to its number.
  if (name.size() <= 1 && program < 128)
    name = drums ? QStringLiteral("Unknown Kit") + QString::number(program)
                 : QStringLiteral("@ ") + PatchNames[std::size_t(program) * 256];
  // Program 24 in bank 8 with LSB 0 adds " 24-8-0".
  if (SHOW_BANK)
    name += QStringLiteral(" %1-%2-%3").arg(program).arg(bank).arg(int(ChannelBankLSB[k]));
  setTextIfDifferent(w_.LabelInst[k], name);
}

void TMixerPanel::UpdateMixerStrips() {
  const bool midi = CurrentSong.tipo == mftMidi, multitrack = CurrentSong.tipo == mftZMT;
  PanelMidiCtls->setVisible(midi || multitrack);
  for (QPushButton* b : MixFuncButtons)
    if (b->isVisibleTo(PanelMidiCtls) != midi) b->setVisible(midi);
  if (ButtonMetronome->isVisibleTo(LayoutTop) != midi) ButtonMetronome->setVisible(midi);
  if (midi) {
    for (int ch = 0; ch < 16; ++ch) updateMidiStrip(ch);
  } else if (multitrack) {
    for (int t = 0; t < 16; ++t) {
      // Track 0 is the main stream and the others sit one place lower in TrackStreams. Slots from
      // TrackCount on get no stream, so their meters stay empty.
      const audio::Handle stream = t == 0 ? CurrentStream() : t < TrackCount ? TrackStreams[std::size_t(t - 1)] : 0;
      // Brings the level down to the bar's scale: an average of 27500 shows as 100.
      ProgressInst[std::size_t(t)]->setValue(levelAverage(stream) / 275);
      setTextIfDifferent(w_.LabelInst[std::size_t(t)], TrackNames[std::size_t(t)]);
      setMuteLook(t);
    }
  }
  PanelSecondTrack->setVisible(CompanionActive);
  LabelMixerInstrumentMode->setVisible(w_.FMixerInstrumentMode);
  // The second pair of meters reads its stream only while the companion is active, when its panel
  // is visible too.
  if (CompanionActive) showLevels(ProgressMetrOut2L, ProgressMetrOut2R, TrackStreams[kCompanionStream]);
  showLevels(ProgressMeterL, ProgressMeterR, CurrentStream());
  setTextIfDifferent(LabelExtraFile,
                     ExtraFilePath.isEmpty() ? QStringLiteral("(none)") : QFileInfo(ExtraFilePath).fileName());
  ShowSongSettings();
}

}  // namespace zv
