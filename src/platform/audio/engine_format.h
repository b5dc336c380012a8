// Brings a source to the engine's format: 44,100 Hz stereo (mono doubled, further channels dropped,
// other rates resampled with libsamplerate).
#pragma once

#include "source.h"

#include <memory>

namespace zv::audio::detail {

// `source` itself when it is already in the engine's format.
std::unique_ptr<Source> toEngineFormat(std::unique_ptr<Source> source);

}  // namespace zv::audio::detail
