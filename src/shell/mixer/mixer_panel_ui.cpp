// The mixer's widgets (the strips' column and the detail's column inside PanelMixer) and their wiring.
#include "shell/mixer/mixer_panel.h"

#include "lyrics/flat_progress_bar.h"
#include "playback/gui/named_widget.h"
#include "playback/messages/log.h"
#include "playback/transport/transport.h"
#include "shell/input/event_hook.h"
#include "shell/mixer/mixer_detail.h"
#include "shell/mixer/start_point_editor.h"
#include "shell/window/main_window.h"

#include <QEvent>
#include <QGestureEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSwipeGesture>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

// Fills the window's PanelMixer with the mixer's controls and routes their input to the panel's
// methods. The strips' captions, the selection bar, the song volume slider and the detail's scroll
// box belong to the window already, so it must have made them before this constructor runs.
// CreateControls comes first because ConnectControls dereferences the pointers it sets, those
// inside Detail included. From then on caption clicks, buttons, slider moves and animation steps
// call back into TMixerPanel, and a new size of PanelMixer leads to LayoutColumns.
TMixerPanel::TMixerPanel(TwMainW& window) : QObject(&window), w_(window) {
  CreateControls();
  ConnectControls();
}

// Works from the outside in: the scroll area, the top column, the sixteen strips, the stack that
// joins them, then the detail and the animation. No signal is connected yet, so the starting
// values set here reach none of the panel's handlers.
void TMixerPanel::CreateControls() {
  QWidget* mixer = w_.PanelMixer;
  VertScrollBox1 = MakeNamed<QScrollArea>(mixer, QStringLiteral("VertScrollBox1"));
  VertScrollBox1->setFrameShape(QFrame::NoFrame);
  VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VertScrollBox1->setWidgetResizable(true);
  // An unfilled viewport lets the mixer's ground show; the column needs the same treatment once it
  // is inside the scroll area.
  VertScrollBox1->viewport()->setAutoFillBackground(false);
  // Made without a parent; the scroll area takes ownership when setWidget is called below.
  QWidget* column = MakeNamed<QWidget>(nullptr, QStringLiteral("VertScrollBox1Content"));
  LayoutTop = MakeNamed<QWidget>(column, QStringLiteral("LayoutTop"));
  ButtonClose = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonClose"), QStringLiteral("X"));
  LabelMediaFile = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMediaFile"), QStringLiteral("Media file:"));
  LabelExtraFile = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelExtraFile"), QStringLiteral("(none)"));
  ButtonExtraSel = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonExtraSel"), QStringLiteral("[...]"));
  ButtonRemoveExtra = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonRemoveExtra"), QStringLiteral("Del"));
  ButtonMixerSave = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonMixerSave"), QStringLiteral("Save song"));
  ButtonMetronome = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonMetronome"), QStringLiteral("Metronome"));
  ProgressMeterL = MakeFlatBar(LayoutTop, QStringLiteral("ProgressMeterL"), 32768);
  ProgressMeterR = MakeFlatBar(LayoutTop, QStringLiteral("ProgressMeterR"), 32768);
  PanelSecondTrack = MakeNamed<QWidget>(LayoutTop, QStringLiteral("PanelSecondTrack"));
  ProgressMetrOut2L = MakeFlatBar(PanelSecondTrack, QStringLiteral("ProgressMetrOut2L"), 32768);
  ProgressMetrOut2R = MakeFlatBar(PanelSecondTrack, QStringLiteral("ProgressMetrOut2R"), 32768);
  LabelMixerInstrumentMode =
      MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMixerInstrumentMode"), QStringLiteral("Instrument mode"));
  LabelMixerInstrumentMode->hide();
  LabelMixerSongVolume = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMixerSongVolume"), QStringLiteral("Vol 100"));
  MixerSongVolume = MakeNamed<QSlider>(LayoutTop, QStringLiteral("MixerSongVolume"), Qt::Horizontal);
  // The range goes before the value: a new QSlider ends at 99 and would clamp a volume of 100 to
  // 99. Copying the limits from the window's slider lets values pass between the two unchanged.
  MixerSongVolume->setRange(w_.SongVolume->minimum(), w_.SongVolume->maximum());
  MixerSongVolume->setValue(w_.SongVolume->value());
  MixerSongVolume->setToolTip(QStringLiteral("Song volume"));
  MixerSongVolume->setAccessibleName(QStringLiteral("Song volume"));
  LabelMixerTone = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMixerTone"), QStringLiteral("Key 0"));
  LabelMixerTempo = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMixerTempo"), QStringLiteral("T:100"));
  LabelMixerTimeSig = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMixerTimeSig"), QStringLiteral("-"));
  // A hidden widget takes no room in the grid, so row 5 stays closed until the panel is shown.
  PanelSecondTrack->hide();
  {
    auto* second = new QVBoxLayout(PanelSecondTrack);
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(ProgressMetrOut2L);
    second->addWidget(ProgressMetrOut2R);
    auto* top = new QGridLayout(LayoutTop);
    top->addWidget(LabelMediaFile, 0, 0);
    top->addWidget(ButtonClose, 0, 2);
    top->addWidget(LabelExtraFile, 1, 0, 1, 3);
    top->addWidget(ButtonExtraSel, 2, 0);
    top->addWidget(ButtonRemoveExtra, 2, 1);
    top->addWidget(ButtonMixerSave, 2, 2);
    top->addWidget(ProgressMeterL, 3, 0, 1, 3);
    top->addWidget(ProgressMeterR, 4, 0, 1, 3);
    top->addWidget(PanelSecondTrack, 5, 0, 1, 3);
    top->addWidget(LabelMixerSongVolume, 6, 0);
    top->addWidget(MixerSongVolume, 6, 1, 1, 2);
    top->addWidget(ButtonMetronome, 7, 0);
    top->addWidget(LabelMixerInstrumentMode, 7, 1, 1, 2);
    top->addWidget(LabelMixerTone, 8, 0);
    top->addWidget(LabelMixerTempo, 8, 1);
    top->addWidget(LabelMixerTimeSig, 8, 2);
  }

  PanelMidiCtls = MakeNamed<QWidget>(column, QStringLiteral("PanelMidiCtls"));
  // Parented before the captions and bars are made, so it lies beneath them in the stacking order.
  // It is in no layout, which leaves PlaceDetail free to move it behind any strip.
  w_.RectangleChSel->setParent(PanelMidiCtls);
  w_.RectangleChSel->setStyleSheet(QStringLiteral("background-color: #8B4513;"));
  w_.RectangleChSel->hide();
  auto* strips = new QGridLayout(PanelMidiCtls);
  strips->setVerticalSpacing(1);
  for (int i = 0; i < 16; ++i) {
    const std::size_t k = std::size_t(i);
    LabelInd[k] = MakeNamed<QLabel>(PanelMidiCtls, QStringLiteral("LabelInd%1").arg(i + 1), QString::number(i + 1));
    QLabel* caption = w_.LabelInst[k];
    caption->setParent(PanelMidiCtls);
    // The Tag counts from 0 and is the channel the click handler reads back, while the object
    // names count from 1: the caption with Tag 9 stands beside LabelInd10.
    caption->setProperty("Tag", i);
    caption->setCursor(Qt::PointingHandCursor);
    ProgressInst[k] = MakeFlatBar(PanelMidiCtls, QStringLiteral("ProgressInst%1").arg(i + 1), 128);
    strips->addWidget(LabelInd[k], i, 0);
    strips->addWidget(caption, i, 1);
    strips->addWidget(ProgressInst[k], i, 2);
  }
  // The caption column takes the spare width; the number and the bar keep to their own size hints.
  strips->setColumnStretch(1, 1);
  const char* const funcs[4] = {"Melody", "B and D", "Drums", "ALL ON"};
  auto* funcRow = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    MixFuncButtons[std::size_t(i)] =
        MakeNamed<QPushButton>(PanelMidiCtls, QStringLiteral("ButtonMixFunc%1").arg(i + 1), QString::fromLatin1(funcs[i]));
    // The Tag selects the quick mix in ButtonMixFunc, so the order of the texts above must follow
    // its numbering: index 2 is "Drums", and 2 means drums alone.
    MixFuncButtons[std::size_t(i)]->setProperty("Tag", i);
    funcRow->addWidget(MixFuncButtons[std::size_t(i)]);
  }
  MixFuncButtons[3]->setStyleSheet(QStringLiteral("color: #FFFF00;"));
  // The strips use rows 0 to 15, so the quick mixes go in row 16, across the three columns.
  strips->addLayout(funcRow, 16, 0, 1, 3);

  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(2, 2, 2, 2);
  stack->addWidget(LayoutTop);
  // The editor moves the window's start-point box into its own group, which then sits between the
  // top controls and the strips.
  StartPoint = new TStartPointEditor(w_, column);
  stack->addWidget(StartPoint->LayoutMixerExtra);
  stack->addWidget(PanelMidiCtls);
  stack->addStretch(1);
  // Called after the column has its layout, as QScrollArea requires; a layout added later would
  // leave the content unseen.
  VertScrollBox1->setWidget(column);
  // Must follow setWidget, which turns the background filling of its widget on.
  column->setAutoFillBackground(false);  // the mixer's own ground shows through

  // Without this grab Qt sends no swipe events to the scroll box, and the gesture hook in
  // ConnectControls would stay silent.
  w_.VertScrollBoxDetail->grabGesture(Qt::SwipeGesture);
  Detail = new TMixerDetail(w_, w_.VertScrollBoxDetail);
  // The detail may lie over the strips when there is no room beside them, so it paints its own
  // ground to cover them.
  w_.VertScrollBoxDetail->setAutoFillBackground(true);
  w_.VertScrollBoxDetail->hide();

  MixerOpeningAnimation = new QVariantAnimation(this);
  MixerOpeningAnimation->setObjectName(QStringLiteral("MixerOpeningAnimation"));
  MixerOpeningAnimation->setDuration(200);
  // The width before any animation has run; each animation step replaces it with a new fixed
  // width.
  w_.PanelMixer->setFixedWidth(240);
}

// Raw events go through HookEvents, whose handlers return true for an event that ends there and
// false for one that goes on to the widget. Ordinary buttons and sliders use Qt signals. Runs
// once, as a second run would double each connection.
void TMixerPanel::ConnectControls() {
  // The strips' captions take clicks (the left on release, the right on press).
  for (QLabel* caption : w_.LabelInst)
    HookEvents(caption, w_.WindowFilters, [this](QObject* watched, QEvent* e) {
      const int ch = watched->property("Tag").toInt();
      if (e->type() == QEvent::MouseButtonPress) {
        LabelInstMouseDown(ch, static_cast<QMouseEvent*>(e)->button());
        // Ends the press at the caption. A press that a child leaves unhandled travels up to its
        // parents, and at PanelMixer it would close the detail.
        return true;
      }
      // Only the left button acts on release; the right one has already done its work in
      // LabelInstMouseDown.
      if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        LabelInstClick(ch);
        return true;
      }
      return false;
    });
  // The mixer's own background closes the detail; its columns follow its size.
  HookEvents(w_.PanelMixer, w_.WindowFilters, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize) LayoutColumns();
    // Clicks on buttons or captions do not get this far, since those take the press themselves;
    // one on bare ground does.
    if (e->type() == QEvent::MouseButtonPress) ButtonCloseDetailClick();
    return false;
  });
  // The detail column's swipes are only logged.
  HookEvents(w_.VertScrollBoxDetail, w_.WindowFilters, [](QObject*, QEvent* e) {
    if (e->type() != QEvent::Gesture) return false;
    auto* g = static_cast<QGestureEvent*>(e);
    auto* swipe = static_cast<QSwipeGesture*>(g->gesture(Qt::SwipeGesture));
    // A gesture event can carry other gestures; without a swipe in it, it is passed on.
    if (!swipe) return false;
    if (swipe->horizontalDirection() == QSwipeGesture::Left) LogMsg(QStringLiteral("left gesture"));
    if (swipe->horizontalDirection() == QSwipeGesture::Right) LogMsg(QStringLiteral("rightgesture"));
    // Accepting the swipe claims it, so Qt does not offer it to the parent widgets.
    g->accept(swipe);
    return true;
  });
  connect(w_.ButtonMixer, &QPushButton::clicked, this, &TMixerPanel::ButtonMixerClick);
  // The X shares the slot of the window's mixer button, so ButtonMixerClick has to tell opening
  // from closing by itself.
  connect(ButtonClose, &QPushButton::clicked, this, &TMixerPanel::ButtonMixerClick);
  for (QPushButton* b : MixFuncButtons)
    connect(b, &QPushButton::clicked, this, [this, b] { ButtonMixFunc(b->property("Tag").toInt()); });
  connect(ButtonMetronome, &QPushButton::clicked, this, &TMixerPanel::ButtonMetronomeClick);
  // The song volume, as the top bar's slider sets it; that slider shows the new value too.
  connect(MixerSongVolume, &QSlider::valueChanged, this, [this](int v) {
    {
      // Blocks the window's slider only for setValue: it still redraws at the new value, but
      // handlers of its valueChanged stay quiet and the volume is set once, by the call below. The
      // inner braces end the block before that call.
      const QSignalBlocker block(w_.SongVolume);
      w_.SongVolume->setValue(v);
    }
    SetSongVolume(float(v));
    // Brings the column's volume text in line with the player's value after the change.
    ShowSongSettings();
  });
  connect(Detail->ButtonCloseDetail1, &QPushButton::clicked, this, &TMixerPanel::ButtonCloseDetailClick);
  connect(Detail->ButtonCloseDetail2, &QPushButton::clicked, this, &TMixerPanel::ButtonCloseDetailClick);
  // The animated width is a double and is cut to whole pixels: 300.8 gives 300. Each changed width
  // resizes PanelMixer, so the resize hook above places the columns anew during the movement.
  connect(MixerOpeningAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& width) { w_.PanelMixer->setFixedWidth(int(width.toDouble())); });
}

}  // namespace zv
