// The start-up initialisation: everything the running program needs before the main tick starts, in a
// fixed order. A step that fails is reported to the user and logged, and the start goes on with the rest.
#pragma once

#include <QString>
#include <functional>

namespace zv {

class TwMainW;

// Called once from the main window's creation. InitDone is True afterwards, even when a step failed, so
// the player still runs what it can.
void InitializeAll(TwMainW& window);

// Sees each step's name just before it runs (tests check the order with it); what it throws counts as the
// step's failure. Returns the one it replaces.
using StartupStepObserver = std::function<void(const QString& step)>;
StartupStepObserver SetStartupStepObserver(StartupStepObserver observer);

}  // namespace zv
