// The start-point editor's widgets and their wiring.
#include "shell/mixer/start_point_editor.h"

#include "playback/gui/named_widget.h"
#include "shell/input/event_hook.h"
#include "shell/window/main_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

namespace zv {

// Gathers the start-point controls in the group LayoutMixerExtra and connects them to the editor's
// routines. The edit box is the window's own and is taken over, so it must exist beforehand, and
// the controls must be made before they are wired. Buttons arrive as signals, while the keys,
// focus changes and wheel of the box are caught by an event hook before the box handles them.
TStartPointEditor::TStartPointEditor(TwMainW& window, QWidget* parent) : QObject(&window), w_(window) {
  CreateControls(parent);
  ConnectControls();
}

void TStartPointEditor::CreateControls(QWidget* parent) {
  LayoutMixerExtra = MakeNamed<QWidget>(parent, QStringLiteral("LayoutMixerExtra"));
  QWidget* g = LayoutMixerExtra;
  LabelStartPoint = MakeNamed<QLabel>(g, QStringLiteral("LabelStartPoint"), QStringLiteral("Start point (ms)"));
  edit_ = w_.EditStartPoint;
  edit_->setParent(g);  // from the top bar into the mixer
  // The limit allows more digits than an int can hold; EditStartPointTyping turns such a text into
  // 0.
  edit_->setMaxLength(32);
  edit_->setToolTip(QStringLiteral("Use mouse wheel or keys"));
  // Sets parent, object name, caption and hint in one step. The object name repeats the field's
  // name, so a button can also be looked up by name.
  const auto button = [g](const char* name, const QString& text, const QString& hint) {
    auto* b = MakeNamed<QPushButton>(g, QLatin1String(name), text);
    b->setToolTip(hint);
    return b;
  };
  ButtonSet = button("ButtonSet", QStringLiteral("->"), QStringLiteral("Set [Enter]"));
  ButtonStartTest = button("ButtonStartTest", QStringLiteral("Test"), QStringLiteral("Test start point"));
  ButtonPointRw = button("ButtonPointRw", QStringLiteral("-"), QStringLiteral("-50 ms"));
  ButtonPointFW = button("ButtonPointFW", QStringLiteral("+"), QStringLiteral("+ 50 ms"));
  ButtonRecordStartPoint =
      button("ButtonRecordStartPoint", QStringLiteral("Rec"), QStringLiteral("Record start point realtime"));
  ButtonCancStart = button("ButtonCancStart", QStringLiteral("Del"), QStringLiteral("Delete start point"));
  auto* grid = new QGridLayout(g);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(LabelStartPoint, 0, 0, 1, 3);
  // Three columns: the box covers two of them and leaves the third to ButtonSet, with the nudges
  // and the test button in the row below.
  grid->addWidget(edit_, 1, 0, 1, 2);
  grid->addWidget(ButtonSet, 1, 2);
  grid->addWidget(ButtonPointRw, 2, 0);
  grid->addWidget(ButtonPointFW, 2, 1);
  grid->addWidget(ButtonStartTest, 2, 2);
  grid->addWidget(ButtonRecordStartPoint, 3, 0);
  grid->addWidget(ButtonCancStart, 3, 1);
}

void TStartPointEditor::ConnectControls() {
  // textEdited reports only the user's edits, not setText, so the handler's own corrections do not
  // call it again.
  connect(edit_, &QLineEdit::textEdited, this, &TStartPointEditor::EditStartPointTyping);
  connect(ButtonSet, &QPushButton::clicked, this, &TStartPointEditor::ButtonSetClick);
  connect(ButtonCancStart, &QPushButton::clicked, this, &TStartPointEditor::ButtonCancStartClick);
  connect(ButtonPointRw, &QPushButton::clicked, this, &TStartPointEditor::ButtonPointRwClick);
  connect(ButtonPointFW, &QPushButton::clicked, this, &TStartPointEditor::ButtonPointFWClick);
  // Acts on pressed, not clicked: the play position is read as the button goes down. With clicked,
  // holding it for 300 ms would record a point about 300 ms late.
  connect(ButtonRecordStartPoint, &QPushButton::pressed, this, &TStartPointEditor::ButtonRecordStartPointMouseDown);
  connect(ButtonStartTest, &QPushButton::pressed, this, &TStartPointEditor::ButtonStartTestMouseDown);
  HookEvents(edit_, w_.WindowFilters, [this](QObject*, QEvent* e) {
    switch (e->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(e);
        // True keeps the key from the box: digits and caret keys come back false and are handled
        // by the box as usual, while F, R, T, O and Space act as commands and insert nothing.
        return EditStartPointKeyDown(key->key(), key->text());
      }
      // The focus events are only observed; returning false lets the box still show its caret and
      // selection.
      case QEvent::FocusIn: EditStartPointEnter(); return false;
      case QEvent::FocusOut: EditStartPointExit(); return false;
      case QEvent::Wheel: {
        EditStartPointMouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
        // Stops the wheel here; passed on, it could scroll the column the box sits in while the
        // value changes.
        return true;
      }
      default: return false;
    }
  });
}

}  // namespace zv
