// Queued calls between threads, annotated for ThreadSanitizer, which cannot see Qt's own (uninstrumented) locks.
#pragma once

#include <functional>

class QObject;

namespace zv {

// Runs `work` on `context`'s thread from its event loop, after everything the caller did before the
// post. Dropped, never run, when `context` is null or goes before the call is delivered.
void PostQueued(QObject* context, std::function<void()> work);

}  // namespace zv
