// Decoding ahead of the mixer: a file stream's frames are decoded on a reader thread of the engine into a
// ring, so that the real-time mix only copies them and never waits for the disk or the decoder.
#pragma once

#include "source.h"

#include <memory>

namespace zv::audio::detail {

// Wraps a decoding source (no syncs of its own). Its frames, positions and seeks stay exactly those of
// `source`: where the reader is not ahead yet (just after a seek), the reading thread decodes itself. The
// first frames are decoded here, on the creating thread, so that a song's start costs the mixer nothing.
std::unique_ptr<Source> readAhead(std::unique_ptr<Source> source);

// Ends the reader thread (freeAll); the next wrapped source starts it again.
void stopReadAhead();

}  // namespace zv::audio::detail
