/*
 * Splits an index range into contiguous slices, runs all but the first on new threads and the
 * first on the caller, then joins them.
 */
#include "playback/gui/parallel_for.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace zv {

void ParallelFor(std::size_t Count, std::size_t MinSlice, const std::function<void(std::size_t, std::size_t)>& Work) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // A Count of 1000 with a MinSlice of 300 gives 3 slices on four or more cores.
  const std::size_t slices = std::min({std::size_t(4), cores, Count / std::max<std::size_t>(MinSlice, 1)});
  if (slices <= 1) {
    if (Count > 0) Work(0, Count);
    return;
  }
  std::vector<std::thread> others;
  others.reserve(slices - 1);
  // Neighbours share a bound, so nothing is skipped or done twice: 10 items in 3 slices split at
  // 0, 3, 6 and 10.
  const auto bound = [&](std::size_t s) { return Count * s / slices; };
  for (std::size_t s = 1; s < slices; ++s) {
    try {
      others.emplace_back(Work, bound(s), bound(s + 1));
    } catch (const std::system_error&) {
      Work(bound(s), bound(s + 1));  // no thread to be had: this slice runs here
    }
  }
  Work(0, bound(1));
  for (std::thread& t : others) t.join();
}

}  // namespace zv
