// MP3 decoding with libmpg123, tuned for exact seeks and for blocks appended after the audio.
#pragma once

#include "byte_reader.h"
#include "source.h"

#include <memory>

namespace zv::audio::detail {

// An MP3 source, or null when the bytes hold no MPEG audio.
std::unique_ptr<Source> openMp3(std::unique_ptr<ByteReader> bytes);

}  // namespace zv::audio::detail
