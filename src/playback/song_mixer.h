// The loaded settings of a song applied to its streams and to the main window's mixer controls.
#pragma once

namespace zv {

// The song's volume, companion volume and start point to the main window; the user's locked programs,
// pans, reverb and chorus to a MIDI song's channels; each package track's own pan where its output
// keeps both sides; the locked channels' instrument names; then the package's audio routing.
void ApplySongMixerSettings();

}  // namespace zv
