// The mixer detail's widgets and their wiring.
#include "shell/mixer/mixer_detail.h"

#include "playback/gui/named_widget.h"
#include "shell/panels/transport_buttons.h"
#include "shell/window/main_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zv {

namespace {

// Builds the mixer detail's widgets, lays them out and connects them to the handlers. The
// constructor first creates every control and only then wires them, so the values and entries set
// during creation reach no handler. The channel-dependent state is not decided here: the controls
// start with neutral values, and the handlers find their channel through the tag set when the
// detail is filled. The choice of signal matters, since some report only the user's actions and
// others any change of value.
QSlider* makeTrackBar(QWidget* parent, const QString& name, int maximum, int value) {
  auto* s = MakeNamed<QSlider>(parent, name, Qt::Horizontal);
  s->setRange(0, maximum);
  s->setValue(value);
  return s;
}

// The order carries meaning: the position is the program number divided by eight and also the
// column used in InstrumentFamilyTable. Sixteen families of eight cover programs 0 to 127, so
// moving a name would label the wrong sounds.
const char* const kFamilies[16] = {"Piano",  "Chromatic",  "Organ",     "Guitar",    "Bass",   "Strings",
                                   "Ensemble", "Brass",    "Reed",      "Pipe",      "Synth Lead", "Synth Pad",
                                   "Synth Efx", "Ethnic",  "Percussions", "PureEfx"};

}  // namespace

// The window is the QObject parent and so deletes the detail with itself. The control pointers are
// null until CreateControls has run, which is why wiring comes second.
TMixerDetail::TMixerDetail(TwMainW& window, QWidget* column) : QObject(&window), w_(window) {
  CreateControls(column);
  ConnectControls();
}

void TMixerDetail::CreateControls(QWidget* column) {
  ButtonCloseDetail1 = MakeNamed<QPushButton>(column, QStringLiteral("ButtonCloseDetail1"), QStringLiteral("x"));
  ButtonCloseDetail2 = MakeNamed<QPushButton>(column, QStringLiteral("ButtonCloseDetail2"), QStringLiteral("---->"));
  PanelDetailInstr = MakeNamed<QWidget>(column, QStringLiteral("PanelDetailInstr"));
  QWidget* p = PanelDetailInstr;
  labeltracknum = MakeNamed<QLabel>(p, QStringLiteral("labeltracknum"));
  ComboBoxFamily = MakeNamed<QComboBox>(p, QStringLiteral("ComboBoxFamily"));
  // Only the family box gets its entries here; the instrument list is filled later for the chosen
  // family.
  for (const char* family : kFamilies) ComboBoxFamily->addItem(QString::fromLatin1(family));
  ComboBoxInstr = MakeNamed<QComboBox>(p, QStringLiteral("ComboBoxInstr"));
  ComboBoxDrums = MakeNamed<QComboBox>(p, QStringLiteral("ComboBoxDrums"));
  LabelMfx = MakeNamed<QLabel>(p, QStringLiteral("LabelMfx"), QStringLiteral("ZSE MFX"));
  LabelMfxName = MakeNamed<QLabel>(p, QStringLiteral("LabelMfxName"));
  LabelPC = MakeNamed<QLabel>(p, QStringLiteral("LabelPC"), QStringLiteral("PC"));
  ComboBoxPC = MakeNamed<QComboBox>(p, QStringLiteral("ComboBoxPC"));
  LabelMsb = MakeNamed<QLabel>(p, QStringLiteral("LabelMsb"), QStringLiteral("MSB"));
  ComboBoxMsb = MakeNamed<QComboBox>(p, QStringLiteral("ComboBoxMsb"));
  LabelLsb = MakeNamed<QLabel>(p, QStringLiteral("LabelLsb"), QStringLiteral("LSB"));
  ComboBoxLsb = MakeNamed<QComboBox>(p, QStringLiteral("ComboBoxLsb"));
  ButtonRefresh = MakeNamed<QPushButton>(p, QStringLiteral("ButtonRefresh"), QStringLiteral("Send"));
  LabelNoChangeKeyTrack =
      MakeNamed<QLabel>(p, QStringLiteral("LabelNoChangeKeyTrack"), QStringLiteral("NO Key transpose track"));
  ButtonSolo = MakeNamed<QPushButton>(p, QStringLiteral("ButtonSolo"), QStringLiteral("SOLO"));
  ButtonTrackMuteSw = MakeNamed<QPushButton>(p, QStringLiteral("ButtonTrackMuteSw"), QStringLiteral("ON"));
  labelTrMidiVol = MakeNamed<QLabel>(p, QStringLiteral("labelTrMidiVol"));
  // Volume is a percentage with 100 as the neutral level, so the slider can raise a channel to
  // double. Pan, reverb and chorus use the MIDI range of 0 to 127, with 64 as the middle for pan.
  TrackVol = makeTrackBar(p, QStringLiteral("TrackVol"), 200, 100);
  LabelTrMidiPan = MakeNamed<QLabel>(p, QStringLiteral("LabelTrMidiPan"));
  TrackPan = makeTrackBar(p, QStringLiteral("TrackPan"), 127, 64);
  LabelTrMidiRev = MakeNamed<QLabel>(p, QStringLiteral("LabelTrMidiRev"));
  TrackRev = makeTrackBar(p, QStringLiteral("TrackRev"), 127, 0);
  LabelTrMidiCho = MakeNamed<QLabel>(p, QStringLiteral("LabelTrMidiCho"));
  TrackCho = makeTrackBar(p, QStringLiteral("TrackCho"), 127, 0);
  LabelOut = MakeNamed<QLabel>(p, QStringLiteral("LabelOut"), QStringLiteral("OUT"));
  ComboOut = MakeNamed<QComboBox>(p, QStringLiteral("ComboOut"));
  LabelOutDetails = MakeNamed<QLabel>(p, QStringLiteral("LabelOutDetails"), QStringLiteral("-"));

  auto* grid = new QGridLayout(p);
  int row = 0;
  grid->addWidget(labeltracknum, row++, 0, 1, 2);
  grid->addWidget(ComboBoxFamily, row++, 0, 1, 2);
  grid->addWidget(ComboBoxInstr, row++, 0, 1, 2);
  grid->addWidget(ComboBoxDrums, row++, 0, 1, 2);
  // Each pair shares a row, the first widget in column 0 and the second in column 1. The row
  // number moves on only with the second, so a new pair needs no renumbering.
  for (auto [label, box] : {std::pair<QWidget*, QWidget*>{LabelMfx, LabelMfxName}, {LabelPC, ComboBoxPC},
                            {LabelMsb, ComboBoxMsb}, {LabelLsb, ComboBoxLsb}, {ButtonRefresh, LabelNoChangeKeyTrack},
                            {ButtonSolo, ButtonTrackMuteSw}, {labelTrMidiVol, TrackVol}, {LabelTrMidiPan, TrackPan},
                            {LabelTrMidiRev, TrackRev}, {LabelTrMidiCho, TrackCho}, {LabelOut, ComboOut}}) {
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row++, 1);
  }
  grid->addWidget(LabelOutDetails, row++, 0, 1, 2);
  // These depend on the song or the channel, so they stay out of sight until ShowMixerStripInfo or
  // the caption update shows them.
  for (QWidget* hidden : std::initializer_list<QWidget*>{ComboBoxDrums, LabelNoChangeKeyTrack, LabelOut, ComboOut,
                                                          LabelOutDetails, LabelMfx, LabelMfxName})
    hidden->hide();
  auto* col = new QVBoxLayout(column);
  auto* closers = new QHBoxLayout;
  closers->addWidget(ButtonCloseDetail1);
  closers->addStretch(1);
  closers->addWidget(ButtonCloseDetail2);
  col->addLayout(closers);
  col->addWidget(PanelDetailInstr);
  // The stretch takes the spare height, which keeps the panel at the top of the column.
  col->addStretch(1);
}

void TMixerDetail::ConnectControls() {
  connect(ButtonTrackMuteSw, &QPushButton::clicked, this, &TMixerDetail::ButtonTrackMuteSwClick);
  connect(ButtonSolo, &QPushButton::clicked, this, &TMixerDetail::ButtonSoloClick);
  // activated comes only from a choice by the user, and also when the same entry is picked again,
  // so choosing the current sound sends it once more. Selections made by code do not arrive here.
  connect(ComboBoxFamily, &QComboBox::activated, this, &TMixerDetail::ComboBoxFamilyClosePopup);
  // The signal does not say which list it came from, so each lambda names its own box.
  connect(ComboBoxInstr, &QComboBox::activated, this, [this] { ComboBoxInstrClosePopup(ComboBoxInstr); });
  connect(ComboBoxDrums, &QComboBox::activated, this, [this] { ComboBoxInstrClosePopup(ComboBoxDrums); });
  connect(ComboBoxPC, &QComboBox::activated, this, &TMixerDetail::ComboBoxPCClosePopup);
  connect(ComboBoxMsb, &QComboBox::activated, this, &TMixerDetail::ComboBoxMsbClosePopup);
  connect(ComboBoxLsb, &QComboBox::activated, this, &TMixerDetail::ComboBoxLsbClosePopup);
  // tag() is asked at every change, not once at wiring, because the detail moves from channel to
  // channel.
  connect(TrackVol, &QSlider::valueChanged, this, [this](int v) { TrackVolChange(tag(), v); });
  // valueChanged reports drags, keys and the wheel, but also setValue from code, which is why the
  // fill blocks the sliders' signals.
  connect(TrackPan, &QSlider::valueChanged, this, &TMixerDetail::TrackPanChange);
  connect(TrackRev, &QSlider::valueChanged, this, &TMixerDetail::TrackRevChange);
  connect(TrackCho, &QSlider::valueChanged, this, &TMixerDetail::TrackChoChange);
  // Pressing the handle locks the value even if it is not moved, so the song's events leave it
  // alone from that moment.
  connect(TrackPan, &QSlider::sliderPressed, this, &TMixerDetail::TrackPanClick);
  connect(TrackRev, &QSlider::sliderPressed, this, &TMixerDetail::TrackRevClick);
  connect(TrackCho, &QSlider::sliderPressed, this, &TMixerDetail::TrackChoClick);
  connect(ComboOut, &QComboBox::currentIndexChanged, this, &TMixerDetail::ComboOutChange);
  connect(ButtonRefresh, &QPushButton::clicked, this, &TMixerDetail::ButtonRefreshClick);
}

}  // namespace zv
