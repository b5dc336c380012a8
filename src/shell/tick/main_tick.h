// The 100 ms main tick of the main window (TwMainW::TimerEventTimer) and what it shares.
#pragma once

#include "platform/audio/audio.h"

namespace zv {

// The lyric time now, in ms: the current song's position less the tempo drift of a MIDI song;
// negative while nothing plays (the karaoke rows then move only at the ticks).
double LyricClockMs();

}  // namespace zv
