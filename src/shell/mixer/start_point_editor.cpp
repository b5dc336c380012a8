// The start-point editor's routines: limits and steps by the song's kind.
#include "shell/mixer/start_point_editor.h"

#include "playback/gui/delayed_call.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "shell/tick/tick_services.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QLineEdit>

#include <algorithm>

namespace zv {

namespace {

// Keeps the song's start point in the shared StartPositionMs and mirrors it in the edit box.
// Typing only corrects the text; Enter, the set button, the wheel, the nudges, recording and
// testing also store the value. Limits and steps depend on whether CurrentSong is a YouTube song,
// whose duration and play time come from TickDuties instead of the local player's variables. The
// shared value and the box can differ while a number is being typed, so it matters which of them a
// routine starts from.
int nudgeStep() { return IsYoutubeKind(CurrentSong.tipo) ? 1000 : 50; }
// For other songs a wheel notch is finer than a nudge, 10 ms against 50.
int wheelStep() { return IsYoutubeKind(CurrentSong.tipo) ? 1000 : 10; }

}  // namespace

// Blanks around the number are dropped: " 1500 " gives 1500 and "abc" gives 0. The range is not
// checked here.
int StartPointValue(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

// A song of 180 s allows up to 179000 ms. With a length of 0 the sum is -1000, which the lower
// bound turns into 0.
int TStartPointEditor::MaxMs() {
  const std::int64_t seconds = IsYoutubeKind(CurrentSong.tipo) ? TickDuties().YtbDuration() : SongLengthSec;
  return int(std::max<std::int64_t>(0, seconds * 1000 - 1000));
}

// setText does not emit textEdited, so this never runs EditStartPointTyping.
void TStartPointEditor::show(int ms) { edit_->setText(QString::number(ms)); }

// Disabling a focused widget makes Qt take the focus away; the box is enabled again at once for
// later use. The lost focus reaches EditStartPointExit, which clears the editing flag.
void TStartPointEditor::endEditing() {
  edit_->setEnabled(false);
  edit_->setEnabled(true);
}

void TStartPointEditor::EditStartPointTyping() {
  const QString text = edit_->text();
  // An empty box is left alone so that a new number can be typed; if it is set like that, it
  // counts as 0.
  if (text.isEmpty()) return;
  bool ok = false;
  const int v = text.toInt(&ok);  // a text too long for an integer is no number either
  QString corrected;
  if (!ok || v < 0)
    corrected = QStringLiteral("0");
  else if (v > MaxMs())
    corrected = QString::number(MaxMs());
  // An empty correction means the text is fine; rewriting it would move the caret to the end on
  // each keystroke.
  if (corrected.isEmpty()) return;
  edit_->setText(corrected);
  edit_->end(false);
}

bool TStartPointEditor::EditStartPointKeyDown(int key, const QString& text) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ButtonSetClick();
      return true;
    case Qt::Key_Escape:
      // Brings back the last stored point and drops what was typed since.
      show(StartPositionMs);
      edit_->end(false);
      endEditing();
      return true;
    case Qt::Key_Space:
      ButtonRecordStartPointMouseDown();
      return true;
    case Qt::Key_Backspace:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
      return false;
    default: break;
  }
  // A key without text gives a null character, which matches no letter below and is no digit, so
  // it is held back.
  const QChar c = text.isEmpty() ? QChar() : text.front();
  switch (c.toUpper().unicode()) {
    case 'F': ButtonPointFWClick(); return true;
    case 'R': ButtonPointRwClick(); return true;
    case 'T':
    case 'O':
      StartPositionMs = StartPointValue(edit_->text());
      ButtonStartTestMouseDown();
      return true;
    default: break;
  }
  return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));  // digits are typed, everything else is not
}

void TStartPointEditor::EditStartPointEnter() {
  w_.IN_EDITCONTROL = true;
  // After the focus change has finished, or the click that gave the focus would place the caret again.
  CallLater(edit_, 0, [e = edit_] { e->selectAll(); });
}

// The counterpart of EditStartPointEnter; endEditing reaches it through the focus change.
void TStartPointEditor::EditStartPointExit() { w_.IN_EDITCONTROL = false; }

void TStartPointEditor::EditStartPointMouseWheel(int delta) {
  if (delta == 0) return;
  // Starts from the text, not the stored point, and a notch away from the user lowers it: 500
  // becomes 490, while a YouTube song goes to -500 and is then raised to 0.
  int v = StartPointValue(edit_->text()) + (delta > 0 ? -wheelStep() : wheelStep());
  v = std::max(0, std::min(v, MaxMs()));
  show(v);
  StartPositionMs = v;
}

void TStartPointEditor::ButtonSetClick() {
  StartPositionMs = StartPointValue(edit_->text());
  endEditing();
}

void TStartPointEditor::ButtonCancStartClick() {
  show(0);
  ButtonSetClick();
}

void TStartPointEditor::ButtonPointRwClick() {
  // Starts from the stored point, so a number typed but not yet set is replaced. 30 less 50 stops
  // at 0.
  StartPositionMs = std::max(0, StartPositionMs - nudgeStep());
  show(StartPositionMs);
}

void TStartPointEditor::ButtonPointFWClick() {
  StartPositionMs = std::min(MaxMs(), StartPositionMs + nudgeStep());
  show(StartPositionMs);
}

void TStartPointEditor::ButtonRecordStartPointMouseDown() {
  const std::int64_t now = IsYoutubeKind(CurrentSong.tipo) ? std::int64_t(TickDuties().YtbCurrentTime() * 1000) : PositionMs;
  // Compared in 64 bits and narrowed only after the limits apply, so a long position cannot
  // overflow the int.
  StartPositionMs = int(std::max<std::int64_t>(0, std::min<std::int64_t>(now, MaxMs())));
  show(StartPositionMs);
}

void TStartPointEditor::ButtonStartTestMouseDown() {
  // Stores the box's number before the jump, so a test needs no set first and leaves the tested
  // point in force.
  StartPositionMs = StartPointValue(edit_->text());
  SeekToMs(StartPositionMs, true);
}

}  // namespace zv
