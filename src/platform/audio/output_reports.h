// What an open output has reported while it played: buffers that ran dry, and whether it was lost.
#pragma once

#include <cstdint>

namespace zv::audio {

struct OutputReports {
  std::int64_t underruns = 0;  // the times the output reported its buffer ran dry
  bool lost = false;           // the output failed: the device keeps time without it, silent
};
// False (kErrInit) when the device is not open.
bool getOutputReports(int device, OutputReports& reports);

}  // namespace zv::audio
