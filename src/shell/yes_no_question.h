// The window's Yes/No questions: asked without waiting, the answer arrives in a callback. GUI thread.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zv {

// An information box with Yes (the default) and No over `parent`; `answer` gets true for Yes. Closing
// the box any other way answers No.
void AskYesNoLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answer);

}  // namespace zv
