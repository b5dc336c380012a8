// WAV decoding with libsndfile (WAV only: MP3 goes through mpg123 with our settings).
#pragma once

#include "byte_reader.h"
#include "source.h"

#include <memory>

namespace zv::audio::detail {

// True when the bytes begin like a RIFF/RF64 WAVE file.
bool looksLikeWav(ByteReader& bytes);

// A WAV source, or null when the header is broken.
std::unique_ptr<Source> openWav(std::unique_ptr<ByteReader> bytes);

}  // namespace zv::audio::detail
