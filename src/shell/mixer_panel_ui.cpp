// The mixer's widgets (the strips' column and the detail's column inside PanelMixer) and their wiring.
#include "shell/mixer_panel.h"

#include "lyrics/flat_progress_bar.h"
#include "playback/log.h"
#include "playback/named_widget.h"
#include "shell/main_window.h"
#include "shell/mixer_detail.h"

#include <QEvent>
#include <QGestureEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSwipeGesture>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

namespace {

// Builds the mixer's controls as one column of child widgets in PanelMixer and sends raw events
// from the captions, the panel and the detail column through a single TMixerFilter. CreateControls
// must run before ConnectControls, which installs the filter and connects buttons that exist only
// after it, those of the detail included. The window supplies the captions, the selection bar, the
// scroll box and the parent of the filter, so these have to be ready first. The filter and the
// signals then end in the public methods of TMixerPanel, where the work is done.
QProgressBar* makeMeter(QWidget* parent, const QString& name, int maximum) {
  auto* bar = MakeNamed<TFlatProgressBar>(parent, name);
  bar->setRange(0, maximum);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(8);
  return bar;
}

// The strips' captions take clicks; the mixer's own background closes the detail; the detail column
// reports swipes. Child of the window's filter parent, so it never sees a half-deleted window.
class TMixerFilter : public QObject {
public:
  // Holds references only, so the panel and the window have to outlive it. ConnectControls keeps
  // no pointer to it, since the QObject parent deletes it.
  TMixerFilter(TMixerPanel& mixer, TwMainW& w) : QObject(w.WindowFilters), m_(mixer), w_(w) {}

  // Returning true ends an event here; returning false hands it on to the watched widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == w_.PanelMixer) {
      // Also runs while the opening animation changes the panel's width, so the columns follow
      // each step.
      if (event->type() == QEvent::Resize) m_.LayoutColumns();
      if (event->type() == QEvent::MouseButtonPress) m_.ButtonCloseDetailClick();
      // The panel is only observed and still gets the event itself.
      return false;
    }
    if (watched == w_.VertScrollBoxDetail && event->type() == QEvent::Gesture) {
      auto* g = static_cast<QGestureEvent*>(event);
      // The lookup gives null when the event carries no swipe; such an event is left to the
      // widget.
      if (auto* swipe = static_cast<QSwipeGesture*>(g->gesture(Qt::SwipeGesture))) {
        if (swipe->horizontalDirection() == QSwipeGesture::Left) LogMsg(QStringLiteral("left gesture"));
        if (swipe->horizontalDirection() == QSwipeGesture::Right) LogMsg(QStringLiteral("rightgesture"));
        // An accepted gesture is not offered to the parent widgets again.
        g->accept(swipe);
        return true;
      }
      return false;
    }
    const int ch = watched->property("Tag").toInt();
    if (event->type() == QEvent::MouseButtonPress) {
      m_.LabelInstMouseDown(ch, static_cast<QMouseEvent*>(event)->button());
      // Consumed, or a press on a caption would travel up to PanelMixer and close the detail that
      // the click is about to show.
      return true;
    }
    // The left button counts on release and the right one on press, so a right click does not
    // reach LabelInstClick.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      m_.LabelInstClick(ch);
      return true;
    }
    return false;
  }

private:
  TMixerPanel& m_;
  TwMainW& w_;
};

}  // namespace

TMixerPanel::TMixerPanel(TwMainW& window) : QObject(&window), w_(window) {
  CreateControls();
  ConnectControls();
}

// Only builds and arranges; nothing is connected yet, so setting ranges and values here triggers
// none of the panel's methods. Parents are made before their children, as each call takes the
// parent it belongs to.
void TMixerPanel::CreateControls() {
  QWidget* mixer = w_.PanelMixer;
  // A plain child of the panel that no layout manages; LayoutColumns gives it its place.
  VertScrollBox1 = MakeNamed<QWidget>(mixer, QStringLiteral("VertScrollBox1"));
  LayoutTop = MakeNamed<QWidget>(VertScrollBox1, QStringLiteral("LayoutTop"));
  ButtonClose = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonClose"), QStringLiteral("X"));
  LabelMediaFile = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMediaFile"), QStringLiteral("Media file:"));
  LabelExtraFile = MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelExtraFile"), QStringLiteral("(none)"));
  ButtonExtraSel = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonExtraSel"), QStringLiteral("[...]"));
  ButtonRemoveExtra = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonRemoveExtra"), QStringLiteral("Del"));
  ButtonMixerSave = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonMixerSave"), QStringLiteral("Save song"));
  ButtonMetronome = MakeNamed<QPushButton>(LayoutTop, QStringLiteral("ButtonMetronome"), QStringLiteral("Metronome"));
  ProgressMeterL = makeMeter(LayoutTop, QStringLiteral("ProgressMeterL"), 32768);
  ProgressMeterR = makeMeter(LayoutTop, QStringLiteral("ProgressMeterR"), 32768);
  PanelSecondTrack = MakeNamed<QWidget>(LayoutTop, QStringLiteral("PanelSecondTrack"));
  ProgressMetrOut2L = makeMeter(PanelSecondTrack, QStringLiteral("ProgressMetrOut2L"), 32768);
  ProgressMetrOut2R = makeMeter(PanelSecondTrack, QStringLiteral("ProgressMetrOut2R"), 32768);
  LabelMixerInstrumentMode =
      MakeNamed<QLabel>(LayoutTop, QStringLiteral("LabelMixerInstrumentMode"), QStringLiteral("Instrument mode"));
  LabelMixerInstrumentMode->hide();
  // Hidden, the panel leaves its grid row without height, so the rows below move up.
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
    top->addWidget(ButtonMetronome, 6, 0);
    top->addWidget(LabelMixerInstrumentMode, 6, 1, 1, 2);
  }

  PanelMidiCtls = MakeNamed<QWidget>(VertScrollBox1, QStringLiteral("PanelMidiCtls"));
  // Joins the strips' panel ahead of the captions and bars, which therefore stack above it. It
  // stays out of the grid so that it can be moved from strip to strip.
  w_.RectangleChSel->setParent(PanelMidiCtls);
  w_.RectangleChSel->setStyleSheet(QStringLiteral("background-color: #8B4513;"));
  w_.RectangleChSel->hide();
  auto* strips = new QGridLayout(PanelMidiCtls);
  strips->setVerticalSpacing(1);
  // One grid row per channel: number, caption, activity bar. The captions come from the window and
  // only change parent; the numbers and bars are made here.
  for (int i = 0; i < 16; ++i) {
    const std::size_t k = std::size_t(i);
    LabelInd[k] = MakeNamed<QLabel>(PanelMidiCtls, QStringLiteral("LabelInd%1").arg(i + 1), QString::number(i + 1));
    QLabel* caption = w_.LabelInst[k];
    caption->setParent(PanelMidiCtls);
    // Stores the channel from 0 for the filter to read back, while the object names run from 1:
    // Tag 0 goes with LabelInd1 and ProgressInst1.
    caption->setProperty("Tag", i);
    caption->setCursor(Qt::PointingHandCursor);
    ProgressInst[k] = makeMeter(PanelMidiCtls, QStringLiteral("ProgressInst%1").arg(i + 1), 128);
    strips->addWidget(LabelInd[k], i, 0);
    strips->addWidget(caption, i, 1);
    strips->addWidget(ProgressInst[k], i, 2);
  }
  strips->setColumnStretch(1, 1);
  // The index is the Tag handed to ButtonMixFunc, so exchanging two texts alone would give buttons
  // that do something other than they say.
  const char* const funcs[4] = {"Melody", "B and D", "Drums", "ALL ON"};
  auto* funcRow = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    MixFuncButtons[std::size_t(i)] =
        MakeNamed<QPushButton>(PanelMidiCtls, QStringLiteral("ButtonMixFunc%1").arg(i + 1), QString::fromLatin1(funcs[i]));
    MixFuncButtons[std::size_t(i)]->setProperty("Tag", i);
    funcRow->addWidget(MixFuncButtons[std::size_t(i)]);
  }
  MixFuncButtons[3]->setStyleSheet(QStringLiteral("color: #FFFF00;"));
  // Row 16 is the first one free below the strips.
  strips->addLayout(funcRow, 16, 0, 1, 3);

  auto* column = new QVBoxLayout(VertScrollBox1);
  column->setContentsMargins(2, 2, 2, 2);
  column->addWidget(LayoutTop);
  column->addWidget(PanelMidiCtls);
  // The stretch takes the spare height, which keeps the strips together at the top.
  column->addStretch(1);

  // Asks Qt to recognise swipes on this widget; without it the gesture branch of the filter would
  // never run.
  w_.VertScrollBoxDetail->grabGesture(Qt::SwipeGesture);
  // Has to exist before ConnectControls, which connects its two close buttons.
  Detail = new TMixerDetail(w_, w_.VertScrollBoxDetail);
  w_.VertScrollBoxDetail->setAutoFillBackground(true);
  w_.VertScrollBoxDetail->hide();

  MixerOpeningAnimation = new QVariantAnimation(this);
  MixerOpeningAnimation->setObjectName(QStringLiteral("MixerOpeningAnimation"));
  // In milliseconds, the 0.2 s that opening or closing the detail takes.
  MixerOpeningAnimation->setDuration(200);
  w_.PanelMixer->setFixedWidth(240);
}

void TMixerPanel::ConnectControls() {
  // One filter object serves the captions, the panel and the detail column, and tells them apart
  // by the watched pointer and the Tag.
  auto* filter = new TMixerFilter(*this, w_);
  for (QLabel* caption : w_.LabelInst) caption->installEventFilter(filter);
  w_.PanelMixer->installEventFilter(filter);
  w_.VertScrollBoxDetail->installEventFilter(filter);
  // The window's button and the X call the same slot, so opening or closing is decided there.
  connect(w_.ButtonMixer, &QPushButton::clicked, this, &TMixerPanel::ButtonMixerClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TMixerPanel::ButtonMixerClick);
  // Each connection captures its own button pointer by value, which stays valid after the loop has
  // ended; the Tag is read at the click.
  for (QPushButton* b : MixFuncButtons)
    connect(b, &QPushButton::clicked, this, [this, b] { ButtonMixFunc(b->property("Tag").toInt()); });
  connect(ButtonMetronome, &QPushButton::clicked, this, &TMixerPanel::ButtonMetronomeClick);
  connect(Detail->ButtonCloseDetail1, &QPushButton::clicked, this, &TMixerPanel::ButtonCloseDetailClick);
  connect(Detail->ButtonCloseDetail2, &QPushButton::clicked, this, &TMixerPanel::ButtonCloseDetailClick);
  // The fraction of the animated width is cut off, so 250.9 becomes 250 pixels. A fixed width sets
  // minimum and maximum together, and a surrounding layout cannot stretch the panel during the
  // movement.
  connect(MixerOpeningAnimation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& width) { w_.PanelMixer->setFixedWidth(int(width.toDouble())); });
}

}  // namespace zv
