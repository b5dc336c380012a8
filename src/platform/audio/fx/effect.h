// A DSP stage on a stream's output (equaliser, compressor, distortion, flanger...): processes
// interleaved stereo float frames in place, on the mixer thread.
#pragma once

#include "../audio.h"

#include <cstdint>
#include <memory>

namespace zv::audio {

class Effect {
public:
  virtual ~Effect() = default;
  virtual void process(float* stereo, std::int64_t frames) = 0;
  virtual void reset() {}
};

// Puts `effect` on a stream's output; stages run in descending priority. Returns the effect's handle.
Handle channelSetFx(Handle channel, std::unique_ptr<Effect> effect, int priority);
bool channelRemoveFx(Handle channel, Handle fx);
// Runs `fn` on the effect under the engine lock (to change its parameters safely).
bool fxModify(Handle fx, const std::function<void(Effect&)>& fn);

}  // namespace zv::audio
