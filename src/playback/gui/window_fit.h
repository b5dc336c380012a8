// Keeps the program's windows on the screen: a window opens inside the available area of its screen
// (the desktop without its panels), whatever size it was made or saved with.
#pragma once

class QScreen;
class QWidget;

namespace zv {

// The screen `window` lies on most: the one under its frame's centre, else its own, else the primary.
QScreen* ScreenOf(const QWidget* window);

// Shrinks `window` (never below its minimum size) and moves it so that its frame lies inside the
// available area of `screen` (ScreenOf the window when null). A window that already fits keeps its place.
void FitIntoScreen(QWidget* window, QScreen* screen = nullptr);

// From now on every top-level window of the application is fitted into its screen as it is shown.
// Installed once by the start-up; calling it again does nothing.
void FitEveryWindowOnShow();

}  // namespace zv
