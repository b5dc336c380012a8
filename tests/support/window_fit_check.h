// What keeps a window from fitting a user's screen, found the way a user would see it: the frame outside
// the screen's available area, a button cut off by its window or its panel, and a label, button or grid
// header whose text is wider than the room it has (labels that shorten their text by design excepted).
#pragma once

#include <QStringList>

class QWidget;

namespace zv::test {

// One line per fault, naming the control by its object name (or class) and the sizes; empty when the
// window fits. Controls inside a scroll area's viewport are left to their scrolling.
QStringList WindowFitProblems(const QWidget* window);

}  // namespace zv::test
