// Runs work on the GUI thread from any thread, in the order it was posted.
#pragma once

#include <functional>

namespace zv {

// Queued to the GUI thread's event loop; run at once where there is no application object.
void PostToGui(std::function<void()> work);

}  // namespace zv
