// The mixer's channel detail: instrument (family and sound, or drum kit), program and banks, mute and
// solo, volume, pan, reverb, chorus and, for a package track, its sound output. Every change goes to what
// plays at once and is kept in the player core's channel arrays, locked against the song's own events.
#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace zv {

class TwMainW;

// A label's text colour (ARGB), set only when it differs.
void SetLabelTextColor(QWidget* label, unsigned argb);

// The channel whose instrument, bank or program was last changed here; set while the detail is filled.
inline int MixerDetailChannel = 0;
inline bool MixerDetailLoading = false;

class TMixerDetail : public QObject {
public:
  // Builds the detail column inside `column` (mixer_detail_ui.cpp) and wires it.
  TMixerDetail(TwMainW& window, QWidget* column);

  // Fills the detail with channel `channel` and shows it.
  void ShowMixerStripInfo(int channel);
  // The value labels of the channel after a change.
  void UpdateMixerStripCaption(int channel);
  // 128 entries: numbers, drum kits (family 128) or the family's sounds.
  void Fill_Instr(int family, bool numbersOnly, QComboBox* box);

  void ButtonTrackMuteSwClick();
  void ButtonSoloClick();
  void ComboBoxFamilyClosePopup();
  void ComboBoxInstrClosePopup(QComboBox* box);  // ComboBoxInstr and ComboBoxDrums
  void ComboBoxPCClosePopup();
  void ComboBoxMsbClosePopup();
  void ComboBoxLsbClosePopup();
  void TrackPanChange(int value);
  void TrackRevChange(int value);
  void TrackChoChange(int value);
  void TrackPanClick();
  void TrackRevClick();
  void TrackChoClick();
  void ComboOutChange();
  void ButtonRefreshClick();

  QWidget* PanelDetailInstr = nullptr;
  QPushButton* ButtonCloseDetail1 = nullptr;
  QPushButton* ButtonCloseDetail2 = nullptr;
  QLabel* labeltracknum = nullptr;
  QComboBox* ComboBoxFamily = nullptr;
  QComboBox* ComboBoxInstr = nullptr;
  QComboBox* ComboBoxDrums = nullptr;
  QLabel* LabelMfx = nullptr;
  QLabel* LabelMfxName = nullptr;
  QLabel* LabelPC = nullptr;
  QComboBox* ComboBoxPC = nullptr;
  QLabel* LabelMsb = nullptr;
  QComboBox* ComboBoxMsb = nullptr;
  QLabel* LabelLsb = nullptr;
  QComboBox* ComboBoxLsb = nullptr;
  QPushButton* ButtonRefresh = nullptr;
  QLabel* LabelNoChangeKeyTrack = nullptr;
  QPushButton* ButtonSolo = nullptr;
  QPushButton* ButtonTrackMuteSw = nullptr;
  QLabel* labelTrMidiVol = nullptr;
  QSlider* TrackVol = nullptr;
  QLabel* LabelTrMidiPan = nullptr;
  QSlider* TrackPan = nullptr;
  QLabel* LabelTrMidiRev = nullptr;
  QSlider* TrackRev = nullptr;
  QLabel* LabelTrMidiCho = nullptr;
  QSlider* TrackCho = nullptr;
  QLabel* LabelOut = nullptr;
  QComboBox* ComboOut = nullptr;
  QLabel* LabelOutDetails = nullptr;

private:
  void CreateControls(QWidget* column);
  void ConnectControls();
  int tag() const;  // the channel the detail shows
  void setTag(int channel);
  void showProgram(int channel);
  void focusSonglistButton();

  TwMainW& w_;
};

}  // namespace zv
