// Windows looked up by their object name (case ignored, as controls are found by name), for modules that
// must not know the window classes.
#pragma once

#include <QString>

namespace zv {

// Brings the visible top-level window of that name to the front with the focus; nothing otherwise.
void ActivateFormByName(const QString& name);
// Gives the visible top-level window of that name the keyboard focus and leaves the stacking as it is
// (a sheet that hands the focus back stays above it); nothing otherwise.
void FocusFormByName(const QString& name);
// Shows or hides the top-level window of that name.
void ShowFormByName(const QString& name, bool visible);

}  // namespace zv
