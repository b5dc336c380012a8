// A video song's sound in the current player slot: the file itself when the engine opens it, else its
// AAC track extracted into memory; the transport commands and the positioning call of the video engine.
#pragma once

#include "platform/audio/audio.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

bool Load_Audio_BASS(const QString& fileName, bool withTempo);
// The video's sound as a decoding stream of the caller's (the cue player's): the file when the engine
// opens it, else its AAC track in memory; 0 when neither (a video whose sound is not AAC, or none).
audio::Handle OpenVideoSoundStream(const QString& fileName);
// 0 play (no restart), 1 pause, 2 stop, 3 free; other values do nothing.
void VideoAudioCommand(int command);
void SetVideoAudioPosition(std::int64_t position100ns);
// The engine's file callbacks over bytes held in memory; close frees them.
audio::FileProcs StreamFileProcs(std::unique_ptr<std::vector<std::uint8_t>> bytes);

}  // namespace zv
