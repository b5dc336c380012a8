// The main window's part in video songs: the media layer installed, the video place and the sound's
// position handed to the video control.
#pragma once

namespace zv {

class TwMainW;

void ConnectVideo(TwMainW& window);

}  // namespace zv
