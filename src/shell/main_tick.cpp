// The 100 ms main tick: the one place where what the audio callbacks leave reaches the screen.
#include "shell/main_window.h"

#include "playback/shell_state.h"

namespace zv {

void TwMainW::TimerEventTimer() {
  if (!InitDone) return;
  // The tick's duties (time, lyrics, chords, next song) come with the main tick module.
}

}  // namespace zv
