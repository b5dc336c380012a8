// One routed sound output (device and pan side) and the table of the four the player can use.
#pragma once

#include <array>
#include <cstdint>

namespace zv {

struct TOutRouting {
  std::int32_t AudioOutID = 0;  // device number of the audio engine
  std::int32_t PanMode = 0;     // 0 both sides, 1 left only, 2 right only
};

using TOutRoutingArray = std::array<TOutRouting, 4>;

}  // namespace zv
