/*
 * Turns effect numbers into running effects on the channels of a synth stream. The automatic path
 * looks up a channel's program and bank in AutoMfxTable, records the number in ChannelEffect and
 * passes it on to be built and attached. InitAutoMfxTable has to run before that, since an
 * unfilled table holds only zeros and so gives every channel no effect. ChannelEffectHandles tells
 * which number was really attached, while ChannelEffect holds the one asked for.
 */
#include "synth_effects.h"

#include "platform/audio/fx/effects.h"
#include "../state/options.h"
#include "../state/player_state.h"

#include "platform/audio/midi.h"

namespace zv {

namespace {

// One default: {0, 2, 16} gives program 0 in bank 2 effect 16. Pairs without an entry stay at 0,
// no effect.
struct AutoMfxEntry {
  int program, bank, effect;
};
constexpr AutoMfxEntry kAutoMfx[] = {
    {0, 2, 16},   {0, 64, 22},  {1, 0, 22},   {1, 64, 23},  {2, 0, 9},    {3, 0, 7},    {3, 1, 8},
    {4, 0, 9},    {4, 1, 8},    {4, 2, 9},    {4, 65, 9},   {5, 0, 15},   {5, 1, 14},   {5, 2, 7},
    {7, 0, 9},    {7, 1, 9},    {8, 1, 16},   {9, 0, 16},   {10, 0, 14},  {11, 1, 7},   {11, 2, 7},
    {11, 3, 8},   {16, 0, 7},   {17, 1, 8},   {18, 0, 21},  {18, 1, 8},   {18, 64, 7},  {20, 0, 7},
    {22, 1, 16},  {22, 64, 22}, {22, 65, 22}, {24, 0, 15},  {24, 1, 7},   {25, 0, 15},  {25, 1, 7},
    {25, 64, 14}, {25, 65, 23}, {26, 0, 14},  {26, 64, 20}, {27, 0, 9},   {27, 1, 9},   {27, 2, 9},
    {28, 0, 9},   {28, 65, 1},  {29, 0, 2},   {29, 1, 3},   {29, 2, 7},   {30, 0, 4},   {30, 1, 5},
    {30, 2, 5},   {30, 64, 4},  {30, 65, 1},  {32, 0, 20},  {32, 1, 20},  {32, 2, 20},  {33, 0, 14},
    {36, 0, 14},  {37, 0, 20},  {38, 0, 14},  {38, 1, 20},  {39, 0, 20},  {44, 1, 8},   {50, 0, 9},
    {52, 65, 9},  {53, 2, 8},   {54, 0, 9},   {56, 64, 22}, {63, 1, 7},   {64, 0, 16},  {66, 1, 16},
    {67, 0, 20},  {73, 65, 24}, {79, 0, 9},   {80, 0, 15},  {81, 0, 9},   {81, 1, 8},   {82, 1, 7},
    {83, 64, 9},  {84, 0, 18},  {84, 1, 6},   {85, 64, 16}, {87, 0, 14},  {87, 1, 20},  {87, 3, 20},
    {88, 0, 7},   {88, 64, 15}, {89, 0, 9},   {89, 64, 9},  {90, 0, 14},  {90, 65, 9},  {90, 66, 10},
    {92, 0, 8},   {95, 0, 9},   {96, 0, 7},   {99, 0, 9},   {103, 0, 9},  {106, 0, 7},  {109, 0, 7},
    {109, 64, 14},
};

using audio::fx::CompressorParams;
using audio::fx::DistortionParams;
using audio::fx::FlangerParams;
using audio::fx::ParamEqParams;

// The position in these parameter tables is the effect number less the first number of its group,
// so inserting or reordering rows changes what existing numbers mean.
constexpr DistortionParams kDistortions[] = {
    {-24, 10, 4400, 2400, 8000}, {-28, 15, 2400, 1400, 8000}, {-27, 15, 3500, 2200, 8000},
    {-27, 15, 4000, 2000, 8000}, {-28, 22, 4800, 1400, 8000}, {-30, 35, 5800, 3200, 8000},
};
constexpr FlangerParams kFlangers[] = {
    {36, 46, 70, 7, FlangerParams::Sine, 0.4f, 0},
    {48, 44, -24, 4, FlangerParams::Sine, 3.2f, -90},
    {56, 88, -24, 0.3f, FlangerParams::Sine, 2, 90},
};
constexpr CompressorParams kCompressors[] = {
    {3, 3, 1500, -18, 3, 0}, {4, 3, 1500, -25, 4, 0}, {5, 3, 1500, -26, 10, 0}, {7, 3, 1500, -32, 16, 0},
};
constexpr ParamEqParams kEqs14to17[] = {{590, 12, -15}, {1200, 25, -11}, {7000, 12, 13}, {100, 28, -15}};
constexpr ParamEqParams kEqs22to24[] = {{10000, 28, 4}, {12000, 24, 7}, {12000, 36, 9}};

}  // namespace

void InitAutoMfxTable() {
  // Cleared first, so that a repeated call gives the same table.
  for (auto& row : AutoMfxTable) row.fill(0);
  for (const auto& e : kAutoMfx) AutoMfxTable[std::size_t(e.program)][std::size_t(e.bank)] = std::uint8_t(e.effect);
}

// Each range is tested before its table is indexed: 8 takes kFlangers[1], 16 takes kEqs14to17[2].
// A new table row needs its range widened here too.
std::unique_ptr<audio::Effect> MakeChannelEffect(int n) {
  if (n >= 1 && n <= 6) return std::make_unique<audio::fx::Distortion>(kDistortions[n - 1]);
  if (n >= 7 && n <= 9) return std::make_unique<audio::fx::Flanger>(kFlangers[n - 7]);
  if (n >= 10 && n <= 13) return std::make_unique<audio::fx::Compressor>(kCompressors[n - 10]);
  if (n >= 14 && n <= 17) return std::make_unique<audio::fx::ParamEq>(kEqs14to17[n - 14]);
  if (n >= 22 && n <= 24) return std::make_unique<audio::fx::ParamEq>(kEqs22to24[n - 22]);
  return nullptr;
}

void ApplyChannelEffect(audio::Handle stream, int channel, int effect) {
  // This return comes before the removal below, which is why a refused number leaves the running
  // effect and its recorded number untouched.
  if ((effect >= 18 && effect <= 21) || effect > 24 || effect < 0 || channel < 0 || channel > 15) return;
  // The stage runs on the channel's own output inside the synth's mix.
  audio::midiStreamSetChannelProc(stream, channel, {});
  // Zeroed before the new effect is tried, so number 0 or a failed attach leaves the channel
  // recorded as having none.
  ChannelEffectHandles[std::size_t(channel)] = 0;
  std::shared_ptr<audio::Effect> fx = MakeChannelEffect(effect);
  if (!fx) return;
  // The lambda shares ownership of the effect, which therefore outlives this call for as long as
  // the callable is kept.
  if (audio::midiStreamSetChannelProc(stream, channel, [fx](float* stereo, int frames) { fx->process(stereo, frames); }))
    ChannelEffectHandles[std::size_t(channel)] = effect;
}

void ApplyAutoChannelEffect(audio::Handle stream, int channel) {
  if (!USE_ZSE || !USE_AUTO_MFX || channel == 9 || channel < 0 || channel > 15) return;
  const auto ch = std::size_t(channel);
  // The mask keeps the program within the table's 128 rows.
  ChannelEffect[ch] = AutoMfxTable[std::size_t(ChannelProgram[ch] & 0x7f)][ChannelBank[ch]];
  // Called for 0 as well, so a change to a program without a default takes off the previous
  // program's effect.
  ApplyChannelEffect(stream, channel, ChannelEffect[ch]);
}

}  // namespace zv
