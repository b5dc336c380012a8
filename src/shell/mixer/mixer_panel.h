// The mixer of the main window: sixteen strips (one per MIDI channel or package track), four quick
// mixes, the song's file beside it and the metronome; the routines the keyboard map, the transport and
// the tick use on the channel volumes. Its channel detail is TMixerDetail. GUI thread.
#pragma once

#include <QObject>

#include <algorithm>
#include <array>
#include <cstddef>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QVariantAnimation;
class QWidget;

namespace zv {

class TMixerDetail;
class TStartPointEditor;
class TwMainW;

// A strip's channel as an index into the sixteen channels' tables.
inline std::size_t MixerChannel(int ch) { return std::size_t(std::clamp(ch, 0, 15)); }

class TMixerPanel : public QObject {
public:
  // Builds the mixer's controls inside the window's PanelMixer (mixer_panel_ui.cpp) and wires them.
  explicit TMixerPanel(TwMainW& window);

  // Opens or closes the mixer.
  void ButtonMixerClick();
  // The quick mixes by Tag: 0 the melody channel, 1 bass and drums, 2 drums alone, 3 all on.
  void ButtonMixFunc(int tag);
  // A strip's caption: the left click shows the channel's detail (unless a gesture just ended), the
  // right button toggles its mute.
  void LabelInstClick(int channel);
  void LabelInstMouseDown(int channel, Qt::MouseButton button);
  // Widens the mixer for the detail (false) or narrows it back (true), over 0.2 s.
  void MixerAnimation(bool closing);
  // The strips' tick duty: captions, mute colours, activity bars, levels, the file beside the song.
  void UpdateMixerStrips();
  void ButtonMetronomeClick();
  void PaintMetronomeButton();
  // The song's own settings in the top column, from the player's values: key, tempo, time signature
  // and volume. The column's volume slider moves the window's song volume and follows the player's.
  void ShowSongSettings();
  // Both close buttons of the detail and a click on the mixer itself.
  void ButtonCloseDetailClick();
  // The selection bar moves behind the strip of `channel`; the detail column is placed and shown.
  void PlaceDetail(int channel);
  // The columns' places inside the mixer (after a resize or a move of the detail).
  void LayoutColumns();

  // Controls, named as the rest of the program knows them.
  QScrollArea* VertScrollBox1 = nullptr;  // scrolls the column when the window is too low for all strips
  QWidget* LayoutTop = nullptr;
  QWidget* PanelMidiCtls = nullptr;
  QWidget* PanelSecondTrack = nullptr;
  QLabel* LabelMediaFile = nullptr;
  QLabel* LabelExtraFile = nullptr;
  QLabel* LabelMixerInstrumentMode = nullptr;
  QPushButton* ButtonExtraSel = nullptr;
  QPushButton* ButtonRemoveExtra = nullptr;
  QPushButton* ButtonMixerSave = nullptr;
  QPushButton* ButtonMetronome = nullptr;
  QPushButton* ButtonClose = nullptr;
  QLabel* LabelMixerTone = nullptr;
  QLabel* LabelMixerTempo = nullptr;
  QLabel* LabelMixerTimeSig = nullptr;
  QLabel* LabelMixerSongVolume = nullptr;
  QSlider* MixerSongVolume = nullptr;
  QProgressBar* ProgressMeterL = nullptr;
  QProgressBar* ProgressMeterR = nullptr;
  QProgressBar* ProgressMetrOut2L = nullptr;
  QProgressBar* ProgressMetrOut2R = nullptr;
  std::array<QLabel*, 16> LabelInd{};
  std::array<QProgressBar*, 16> ProgressInst{};
  std::array<QPushButton*, 4> MixFuncButtons{};  // ButtonMixFunc1..4, Tags 0..3
  QVariantAnimation* MixerOpeningAnimation = nullptr;
  // The strips' controls found by name at start-up (SetControlsRef).
  std::array<QLabel*, 16> MixerStripLabels{};
  std::array<QProgressBar*, 16> MixerStripMeters{};
  TMixerDetail* Detail = nullptr;
  TStartPointEditor* StartPoint = nullptr;  // the group LayoutMixerExtra

private:
  void CreateControls();
  void ConnectControls();
  void updateMidiStrip(int channel);
  void setMuteLook(int channel);
  int scaled(int width) const;  // a width at scale 1 by the mixer's scale
  bool detailBeside_ = true;  // the detail column right of the strips (else over them)

  TwMainW& w_;
};

// Channel volumes 0..200 (100 = as the file has it). A change goes to what plays: a MIDI song's synth
// stream (its mix level) and, without the built-in synth, the external output; a package's track levels.
void SendChannelMixLevel(int channel);
void ToggleChannelMute(int channel);
void KeepBassAndDrums();
void UnmuteAllChannels();
void SoloDrums();
// A second solo on the same channel undoes the first.
void SoloChannel(int channel);

// Finds the strips' captions and bars by name ("LabelInst" + n, "ProgressInst" + n).
void SetMixerControlsRef(TwMainW& window);

}  // namespace zv
