// The main window played from the keyboard: Qt's key events as the map's (Key, KeyChar, Shift), one
// application filter that maps each key of the main window once, whichever child has the focus, and the
// song grid's movement in its multi-column layout.
#pragma once

#include <QChar>
#include <Qt>

class QKeyEvent;

namespace zv {

class TwMainW;

// Virtual key codes of the map.
enum TMapKey : int {
  VK_BACK = 8, VK_RETURN = 13, VK_PAUSE = 19, VK_ESCAPE = 27, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
  VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
  VK_HELP = 47, VK_ADD = 107, VK_SUBTRACT = 109, VK_F1 = 112, VK_F10 = 121, VK_F11 = 122, VK_BROWSER_BACK = 137,
  VK_OEM_PLUS = 187, VK_OEM_MINUS = 189,
};

struct TKeyArgs {
  int key = 0;        // a virtual key; 0 for a typed character
  QChar keyChar;      // the typed character when neither Ctrl nor Alt is held
  Qt::KeyboardModifiers shift;  // the held modifiers, without the keypad flag
};
TKeyArgs TranslateKeyEvent(const QKeyEvent& event);

// The songlist slot of an F-key with its modifiers (F1..F10 with none, Shift, Ctrl, Shift+Ctrl; F11 all
// songs); -1 for any other key.
int SlotOfFunctionKey(int key, Qt::KeyboardModifiers shift);

// Where a navigation key takes the grid's cursor in the multi-column layout.
struct TGridPlace {
  int row = 0;
  int column = 0;       // visible page column
  int firstColumn = 0;  // GridFirstColumn
};
struct TGridLayoutSize {
  bool bottom = false;  // SONGLIST_BOTTOM
  int rows = 1;         // SONGLIST_ROWS
  int columns = 1;      // SONGLIST_COLS
  int columnTotal = 0;  // GridColumnTotal
  int songCount = 0;
};
enum class TGridMoveKind { Moved, PassOn };
struct TGridMove {
  TGridMoveKind kind = TGridMoveKind::PassOn;
  TGridPlace to;
};
TGridMove NavigateSongGrid(int key, const TGridPlace& at, const TGridLayoutSize& size);

// The application filter and the focus watch that sets IN_EDITCONTROL.
void ConnectKeyboardMap(TwMainW& window);

}  // namespace zv
