// The work of the program's exit apart from the window: saving what the user changed, releasing the
// players and the temp folder, and ending the event loop.
#pragma once

#include <functional>

namespace zv {

// Writes the options, the songlists and the performed-songs history (its last song's row completed).
void SaveOnExit();
// Stops playback, deletes the temp folder, closes the external MIDI port (unless the built-in synth is
// in use) and frees the audio routing, the MIDI file object and the played-songs set.
void ReleaseOnExit();

// Ends the program's event loop through the installed ender (QCoreApplication::exit by default).
void EndApplication();
using ApplicationEnder = std::function<void()>;
// Tests install a recorder; an empty function restores the default. Returns the one it replaces.
ApplicationEnder SetApplicationEnder(ApplicationEnder ender);

}  // namespace zv
