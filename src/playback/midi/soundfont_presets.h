// Moves a SoundFont's presets to other numbers in place (its preset headers), so that several
// fonts can sit side by side in one synth: melodic banks by an offset, drum kits by another.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

// False when the bytes hold no SoundFont preset headers.
bool RenumberSoundFontPresets(std::vector<std::uint8_t>& soundFont, int bankOffset, int kitOffset);

}  // namespace zv
