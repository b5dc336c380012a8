// Queued calls from one thread to another, told to ThreadSanitizer: Qt's own locks that carry a queued
// call are not instrumented, so without this the sanitizer sees no order between poster and runner.
#pragma once

#include <functional>

class QObject;

namespace zv {

// Runs `work` on `context`'s thread from its event loop, after everything the caller did before the
// post. Dropped, never run, when `context` is null or goes before the call is delivered.
void PostQueued(QObject* context, std::function<void()> work);

}  // namespace zv
