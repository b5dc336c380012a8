// The main window's database button: the top-bar button DB (none in the hosted mode, which has no
// database) and the opening of the database window in the main window's place.
#pragma once

#include "library/windows/interface_utils.h"

namespace zv {

class TwMainW;

// CONTROLS_SIZE 0..4 as the windows' scale zsfXS..zsfXL.
TZVScaleFactor ControlsScaleFactor();
void ConnectDatabaseButton(TwMainW& window);

}  // namespace zv
