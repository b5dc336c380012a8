// Per-channel effects of the built-in synth: the numbered presets and the default effect of each
// program and bank (used when the option USE_AUTO_MFX is on).
#pragma once

#include "platform/audio/audio.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zv {

namespace audio {
class Effect;
}

// The effects' names by number, for the mixer's detail.
inline constexpr std::array<const char*, 25> MfxNames{
    "No Mfx",           "Light Distortion",  "Warm Distortion",    "Overdrive",         "Classic Distortion",
    "Hi Distortion",    "Heavy metal",       "Contour",            "Detune",            "Sim Phaser",
    "Light Compressor", "Medium Compressor", "Dynamic/drum comp.", "Stack compressor",  "Bass emphasis",
    "Medium Emphasis 1", "Medium Emphasis 2", "Cut bass freq.",    "Phaser + Emphasis", "Dist + Comp",
    "Bass + Comp",      "Phaser + Comp",     "Brilliance 1",       "Brilliance 2",      "Brilliance 3"};

// The effect preset on each MIDI channel of the playing synth stream; 0 = none.
inline std::array<int, 16> ChannelEffectHandles{};
// [program][bank MSB 0..256]: the default effect number; 0 = none.
inline std::array<std::array<std::uint8_t, 257>, 128> AutoMfxTable{};

void InitAutoMfxTable();

// The effect of preset `number` (1..17, 22..24), or null for 0, 18..21 and unknown numbers.
std::unique_ptr<audio::Effect> MakeChannelEffect(int number);

// Sets preset `effect` on MIDI channel `channel` of a synth stream: 0 removes the channel's effect;
// 18..21 and numbers above 24 leave it as it is.
void ApplyChannelEffect(audio::Handle stream, int channel, int effect);

// With USE_AUTO_MFX, and never on the drums (channel 9): the default effect of the channel's program
// and bank into ChannelEffect, applied to the stream.
void ApplyAutoChannelEffect(audio::Handle stream, int channel);

}  // namespace zv
