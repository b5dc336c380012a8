// Runs work on the GUI thread from any thread, in the order it was posted.
#pragma once

#include <functional>

namespace zv {

// Queued to the GUI thread's event loop; dropped where there is no application object (never run on
// the caller's thread).
void PostToGui(std::function<void()> work);

}  // namespace zv
