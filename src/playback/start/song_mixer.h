// The loaded settings of a song applied to its streams and to the main window's mixer controls.
#pragma once

namespace zv {

// The song's volume, companion volume and start point to the main window; a package's audio routing,
// then each track's own pan where its output keeps both sides; the user's locked programs, pans, reverb
// and chorus to a MIDI song's channels; the locked channels' instrument names.
void ApplySongMixerSettings();

}  // namespace zv
