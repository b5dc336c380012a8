// The cue panel's widgets and their wiring.
#include "shell/panels/cue_panel.h"

#include "playback/gui/named_widget.h"
#include "shell/input/event_hook.h"
#include "shell/window/main_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace zv {

// The window is the QObject parent and so deletes the panel with itself. The controls must exist
// before ConnectControls, which uses their pointers as signal senders.
TCuePanel::TCuePanel(TwMainW& window) : QObject(&window), w_(window) {
  CreateControls();
  ConnectControls();
}

void TCuePanel::CreateControls() {
  QWidget* p = w_.PanelPreascolto;
  // An empty hint sets no tooltip and a negative image sets no imageIndex property, so the Test
  // and Set buttons have text only.
  const auto button = [p](const char* name, const QString& text, const QString& hint, int image) {
    auto* b = MakeNamed<QPushButton>(p, QLatin1String(name), text);
    if (!hint.isEmpty()) b->setToolTip(hint);
    if (image >= 0) b->setProperty("imageIndex", image);
    return b;
  };
  ButtonPrePlay = button("ButtonPrePlay", QStringLiteral("|>"), QString(), 23);
  ButtonPreRW = button("ButtonPreRW", QStringLiteral("<<"), QString(), 3);
  ButtonPreFW = button("ButtonPreFW", QStringLiteral(">>"), QString(), 4);
  // The starting index 1 matches the "||" caption; ButtonPrePauseClick reads this property back to
  // choose its text.
  ButtonPrePause = button("ButtonPrePause", QStringLiteral("||"), QString(), 1);
  LabelCueTime = MakeNamed<QLabel>(p, QStringLiteral("LabelCueTime"), QStringLiteral("NO CUE"));
  ButtonPreTest = button("ButtonPreTest", QStringLiteral("Test (H)"), QStringLiteral("Test cue point [H]"), -1);
  ButtonPreSet = button("ButtonPreSet", QStringLiteral("Set (J)"), QStringLiteral("Set cue point [J]"), -1);
  ButtonCueRW = button("ButtonCueRW", QStringLiteral("-"), QStringLiteral("Cue Rew [CTRL + R]"), 13);
  ButtonCueFW = button("ButtonCueFW", QStringLiteral("+"), QStringLiteral("Cue FFw [CTRL + F]"), 15);
  w_.ButtonPre->setProperty("imageIndex", 22);
  w_.ButtonPre->setEnabled(false);  // until a next song is chosen
  // The cast gives null when the panel has no layout or one that is not a box; the controls then
  // exist as its children but are not placed. In a box, Play goes before whatever the layout holds
  // already and the rest go after it: a layout holding one widget X ends up as Play, X, "<<", ">>"
  // and so on.
  if (auto* row = qobject_cast<QBoxLayout*>(p->layout())) {
    row->insertWidget(0, ButtonPrePlay);
    for (QWidget* c : std::initializer_list<QWidget*>{ButtonPreRW, ButtonPreFW, ButtonPrePause, LabelCueTime,
                                                      ButtonPreTest, ButtonPreSet, ButtonCueRW, ButtonCueFW})
      row->addWidget(c);
  }
}

void TCuePanel::ConnectControls() {
  // The panel is the receiver of these connections, so Qt drops them when it is destroyed.
  connect(w_.ButtonPre, &QPushButton::clicked, this, &TCuePanel::ButtonPreClick);
  connect(ButtonPrePlay, &QPushButton::clicked, this, &TCuePanel::ButtonPrePlayClick);
  connect(ButtonPrePause, &QPushButton::clicked, this, &TCuePanel::ButtonPrePauseClick);
  connect(ButtonPreRW, &QPushButton::clicked, this, &TCuePanel::ButtonPreRWClick);
  connect(ButtonPreFW, &QPushButton::clicked, this, &TCuePanel::ButtonPreFWClick);
  connect(ButtonPreSet, &QPushButton::clicked, this, &TCuePanel::ButtonPreSetClick);
  connect(ButtonPreTest, &QPushButton::clicked, this, &TCuePanel::ButtonPreTestClick);
  connect(ButtonCueRW, &QPushButton::clicked, this, &TCuePanel::ButtonCueRWClick);
  connect(ButtonCueFW, &QPushButton::clicked, this, &TCuePanel::ButtonCueFWClick);
  // The red overlay lies over the button (a button's own painting cannot be added to), lets the clicks
  // through and follows its size.
  Overlay = MakeNamed<QWidget>(w_.ButtonPre, QStringLiteral("ButtonPreOverlay"));
  Overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Hidden until paintButtonPre finds the panel open.
  Overlay->hide();
  // A QPainter may be opened on a widget only during its paint event, so the type is tested before
  // the canvas is made. ButtonPrePaint checks the panel's visibility again and draws nothing when
  // it is closed.
  HookEvents(Overlay, w_.WindowFilters, [this](QObject*, QEvent* e) {
    if (e->type() != QEvent::Paint) return false;
    QPainter canvas(Overlay);
    ButtonPrePaint(canvas, Overlay->rect());
    return true;
  });
  // The overlay is a child outside any layout, so Qt does not resize it with the button. Its
  // geometry is in the button's own coordinates, which is why the button's rect() fits as it is.
  // The result is false because the button still has to handle its own resize.
  HookEvents(w_.ButtonPre, w_.WindowFilters, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize) Overlay->setGeometry(w_.ButtonPre->rect());
    return false;
  });
}

}  // namespace zv
