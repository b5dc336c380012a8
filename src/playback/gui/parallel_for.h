// Runs one piece of work over a range in a few slices at once: the loops over a whole library that must
// answer while the user types, the unscrambling of a sound bank as the synth reads it.
#pragma once

#include <cstddef>
#include <functional>

namespace zv {

// Work(begin, end) over [0, Count) in up to four slices, the first on the calling thread; a count below
// twice MinSlice runs as one slice. Returns when every slice is done. Work must not touch what another
// slice touches.
void ParallelFor(std::size_t Count, std::size_t MinSlice, const std::function<void(std::size_t, std::size_t)>& Work);

}  // namespace zv
