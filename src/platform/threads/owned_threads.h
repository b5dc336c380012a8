// Worker threads the process owns instead of detaching them: each is joined once it has ended, the rest
// when the application object goes, so no worker outlives the window or the state it works for.
#pragma once

#include <functional>

namespace zv {

// Runs `work` on a new thread. Only for work that ends by itself in a short while (or can be stopped):
// the application's end waits for it.
void StartOwnedThread(std::function<void()> work);

// Waits for every thread started so far (called at the application's end).
void JoinOwnedThreads();

}  // namespace zv
