// The end of the program from outside: SIGTERM and SIGHUP, and a display that is gone (the X server
// ended). Each ends the program as its Exit does, without the question: the exit's saves, then the end.
#pragma once

#include <functional>

class QObject;

namespace zv {

// Installs the signal handlers (they only wake the event loop through a self-pipe) and the watch for a
// lost display. `context` owns the pipe's notifier. A lost display ends the process at once after the
// saves, without the usual teardown: `beforeQuickEnd` then releases what must not be left behind (the data
// folder's lock). Call once, after the application object exists.
void InstallSessionEnd(QObject* context, std::function<void()> beforeQuickEnd);

}  // namespace zv
