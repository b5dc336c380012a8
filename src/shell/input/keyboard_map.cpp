/*
 * Key events reach the main window's handlers through an application-wide filter, which first
 * reduces each one to a virtual key or a typed character. The handlers get both values by
 * reference and clear them to say that the key was used; the filter then stops the event. The slot
 * and grid functions only compute a result from their arguments and touch no widget.
 * ConnectKeyboardMap needs the window's WindowFilters object, since the filter and the focus watch
 * hang on it.
 */
#include "shell/input/keyboard_map.h"

#include "shell/window/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace zv {

namespace {

int virtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Back: return VK_BROWSER_BACK;
    default: break;
  }
  // Both ranges are contiguous, so the offset carries over: F5 gives 112 + 4 = 116. F12 and above
  // fall through to 0, which the caller reads as no virtual key.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F11) return VK_F1 + (qtKey - Qt::Key_F1);
  return 0;
}

}  // namespace

TKeyArgs TranslateKeyEvent(const QKeyEvent& e) {
  TKeyArgs a;
  // With the keypad flag left in, a keypad Ctrl+Plus would fail the exact comparison with Ctrl in
  // the key tables.
  a.shift = e.modifiers() & ~Qt::KeypadModifier;
  const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
  const int qtKey = e.key();
  if (const int vk = virtualKeyOf(qtKey)) {
    a.key = vk;
    return a;
  }
  const bool ctrlOrAlt = a.shift & (Qt::ControlModifier | Qt::AltModifier);
  if (!ctrlOrAlt) {
    const QString text = e.text();
    if (!text.isEmpty() && text.at(0).isPrint()) a.keyChar = text.at(0);
    return a;
  }
  // With Ctrl or Alt held the text may be a control character, so letters come from the key code:
  // Ctrl+K gives 65 + 10 = 75, which is 'K' in the tables.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) a.key = 65 + (qtKey - Qt::Key_A);
  else if (keypad && qtKey == Qt::Key_Plus) a.key = VK_ADD;
  else if (keypad && qtKey == Qt::Key_Minus) a.key = VK_SUBTRACT;
  else if (qtKey == Qt::Key_Equal || qtKey == Qt::Key_Plus) a.key = VK_OEM_PLUS;
  else if (qtKey == Qt::Key_Minus || qtKey == Qt::Key_Underscore) a.key = VK_OEM_MINUS;
  return a;
}

int SlotOfFunctionKey(int key, Qt::KeyboardModifiers shift) {
  if (key == VK_F11) return 42;
  if (key < VK_F1 || key > VK_F10) return -1;
  const int n = key - VK_F1;
  const bool s = shift.testFlag(Qt::ShiftModifier), c = shift.testFlag(Qt::ControlModifier);
  // Slots come in blocks of ten: Ctrl+F3 gives 20 + 2 = 22. Alt rules a slot out, except for F11,
  // which is answered above.
  if (shift & ~(Qt::ShiftModifier | Qt::ControlModifier)) return -1;
  return (s && c ? 30 : c ? 20 : s ? 10 : 0) + n;
}

TGridMove NavigateSongGrid(int key, const TGridPlace& at, const TGridLayoutSize& z) {
  TGridMove m{TGridMoveKind::Moved, at};
  TGridPlace& to = m.to;
  // At least one row keeps the division for End from failing.
  const int rows = std::max(1, z.rows), cols = std::max(1, z.columns);
  const auto passOn = [&m] {
    m.kind = TGridMoveKind::PassOn;
    return m;
  };
  if (!z.bottom) {
    if (key == VK_HOME) {
      to.row = 0;
      return m;
    }
    if (key == VK_END) {
      to.row = std::max(0, z.songCount - 1);
      return m;
    }
    return passOn();
  }
  switch (key) {
    case VK_UP:
      // Inside a column the grid moves by itself; only the step across a column's edge is worked
      // out here.
      if (at.row != 0) return passOn();
      if (at.column == 0) {
        if (at.firstColumn == 0) return passOn();
        to.firstColumn = at.firstColumn - 1;
      } else {
        to.column = at.column - 1;
      }
      to.row = rows - 1;
      return m;
    case VK_DOWN:
      if (at.row != rows - 1 || at.firstColumn + 1 + at.column >= z.columnTotal) return passOn();
      if (at.column < cols - 1) to.column = at.column + 1;
      else to.firstColumn = at.firstColumn + 1;
      to.row = 0;
      return m;
    case VK_LEFT:
      if (at.column != 0 || at.firstColumn == 0) return passOn();
      to.firstColumn = at.firstColumn - 1;
      return m;
    case VK_RIGHT:
      if (at.column != cols - 1 || at.firstColumn + cols >= z.columnTotal) return passOn();
      to.firstColumn = at.firstColumn + 1;
      return m;
    case VK_HOME:
      to = TGridPlace{};
      return m;
    case VK_END: {
      const int last = std::max(0, z.songCount - 1);
      // Songs fill the columns from top to bottom. With 45 songs, 10 rows and 3 columns from first
      // column 0, the last index 44 is column 4, row 4; the page then starts at 4 - 3 + 1 = 2 and
      // the cursor stands in visible column 2.
      const int column = last / rows;
      to.row = last % rows;
      if (column >= at.firstColumn + cols) to.firstColumn = column - cols + 1;
      to.column = column - to.firstColumn;
      if (to.column < 0) {  // the last song lies left of the page: the page starts at it
        to.firstColumn = column;
        to.column = 0;
      }
      return m;
    }
    default: return passOn();
  }
}

namespace {

// Sees every key of the main window and its children before the focused control. Qt hands an event
// that a child leaves to each parent in turn: the filter sees it again then, and maps it only once.
class TKeyMapFilter : public QObject {
public:
  TKeyMapFilter(TwMainW& w) : QObject(w.WindowFilters), w_(w) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &w_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (isPropagation(key, widget)) return false;
    last_ = key;
    lastType_ = type;
    lastKey_ = key->key();
    lastReceiver_ = widget;
    TKeyArgs a = TranslateKeyEvent(*key);
    if (a.key == 0 && a.keyChar.isNull()) return false;
    const int before = a.key;
    const QChar beforeChar = a.keyChar;
    if (type == QEvent::KeyPress) {
      w_.FormKeyDown(a.key, a.keyChar, a.shift);
    } else {
      // Passing it on would clear STOP_KEY, and a held key would act again with every repeat.
      if (key->isAutoRepeat()) return false;  // Qt's release before each repeated press
      w_.FormKeyUp(a.key, a.keyChar, a.shift);
      return false;
    }
    // Only a value that was set and is now empty counts; a letter merely turned to upper case does
    // not stop the event.
    const bool consumed = (before != 0 && a.key == 0) || (!beforeChar.isNull() && a.keyChar.isNull());
    if (consumed) key->accept();
    return consumed;
  }

private:
  // A new event may reuse the address of the old one, so type, key and receiver must agree too. A
  // repeated press goes to the focused widget again, not to its parent, and is mapped afresh.
  bool isPropagation(const QKeyEvent* key, const QWidget* receiver) const {
    if (key != last_ || key->type() != lastType_ || key->key() != lastKey_ || !lastReceiver_) return false;
    return receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_);
  }

  TwMainW& w_;
  const QKeyEvent* last_ = nullptr;
  QEvent::Type lastType_ = QEvent::None;
  int lastKey_ = 0;
  QPointer<QWidget> lastReceiver_;
};

}  // namespace

void ConnectKeyboardMap(TwMainW& w) {
  qApp->installEventFilter(new TKeyMapFilter(w));
  // Every text box of the window keeps the keys it types, whichever box it is.
  QObject::connect(qApp, &QApplication::focusChanged, w.WindowFilters, [&w](QWidget*, QWidget* now) {
    w.IN_EDITCONTROL = qobject_cast<QLineEdit*>(now) && now->window() == &w;
  });
}

}  // namespace zv
