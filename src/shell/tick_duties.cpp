/*
 * Forwards the video poll; the media:: qualifier prevents the method calling itself.
 */
#include "shell/tick_duties.h"

#include "media/video/video_control.h"

namespace zv {

void TMainTickDuties::VideoPollState() { media::VideoPollState(); }

}  // namespace zv
