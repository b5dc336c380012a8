// Keeps the program's windows on the screen: a window opens inside the available area of its screen
// (the desktop without its panels), whatever size it was made or saved with, and the operator's boxes
// and windows open on the main window's screen.
#pragma once

class QScreen;
class QWidget;

namespace zv {

// The screen `window` lies on most: the one under its frame's centre, else its own, else the primary.
QScreen* ScreenOf(const QWidget* window);

// Shrinks `window` (never below its minimum size) and moves it so that its frame lies inside the
// available area of `screen` (ScreenOf the window when null). A window that already fits keeps its place.
void FitIntoScreen(QWidget* window, QScreen* screen = nullptr);

// The operator's own window (the main window). A box or window the program opens while it shows lies on
// its screen: one that would open on another screen is centred over it. Null: windows stay where they open.
void SetOperatorWindow(QWidget* window);
QWidget* OperatorWindow();  // null while it is not shown
// `window` chooses its own screen (the audience's monitor): it is left on the screen it opens on.
void KeepOwnScreen(QWidget* window);

// From now on every top-level window of the application is fitted into its screen as it is shown.
// Installed once by the start-up; calling it again does nothing. A window manager that places the window
// once it is mapped is followed: the window is fitted again on its first activation or move after it shows.
void FitEveryWindowOnShow();

}  // namespace zv
