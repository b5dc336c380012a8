// Song start: the one entry point that turns a song file into sound and screen. GUI thread only.
#pragma once

#include <QString>

#include <cstdint>

namespace zv {

// Mode 0 with a path: that file; mode 0 without: the selected row of the open list; mode 1:
// CurrentSong as it stands. KeepSettings: the same song again (key, start point, mixer kept).
// FadeIn: from a mix-mode fade (the stream slides up from 0). ProbeOnly: classify, play nothing.
void START_SONG(int mode, const QString& path, bool keepSettings, bool fadeIn, bool probeOnly);
void PlaySongAt(int mode, const QString& path);

void StartAudioPlayback();
void StartMultitrackPlayback();

}  // namespace zv
