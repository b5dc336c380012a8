// The program's animation clock: steps every running animation at the display's pace, then paints what
// the step changed in one pass per window, so that the lyrics' frame, the count-down bars and the chord
// row moving with it cost one paint and one flush a frame, not one each.
#pragma once

namespace zv {

// Installs the clock for the calling (GUI) thread's animations, once; later calls do nothing.
void InstallFrameDriver();

}  // namespace zv
