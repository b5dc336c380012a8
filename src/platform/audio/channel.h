// One stream of the engine: its source, flags, activity, attributes with slides, syncs and levels.
// Every member is guarded by the engine lock.
#pragma once

#include "audio.h"
#include "fx/effect.h"
#include "source.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace zv::audio::detail {

struct Slide {
  bool active = false;
  float from = 0.0f;
  float to = 0.0f;
  std::int64_t total = 0;  // frames
  std::int64_t done = 0;
  float valueAfter(std::int64_t frames) const;
};

struct SyncEntry {
  Handle handle = 0;
  std::uint32_t type = 0;  // without the one-time and mix-time bits
  bool oneTime = false;
  bool mixTime = false;
  std::uint64_t param = 0;
  std::shared_ptr<SyncProc> proc;
  std::shared_ptr<std::atomic<bool>> cancelled;  // set by channelRemoveSync: a queued call then does not run
};

struct EffectSlot {
  Handle handle = 0;
  int priority = 0;
  std::unique_ptr<Effect> effect;
};

// A sync call waiting for the sync thread.
struct PendingSync {
  std::shared_ptr<SyncProc> proc;
  std::shared_ptr<std::atomic<bool>> cancelled;
  Handle sync = 0;
  Handle channel = 0;
  std::uint32_t data = 0;
  Handle freeAfter = 0;  // set instead of proc: free this stream (auto-free after its END syncs)
  std::chrono::steady_clock::time_point due{};  // when its frame plays on the device clock (unset: at once)
};

enum SlideAttrib { kSlideVolume, kSlidePan, kSlideTempo, kSlidePitch, kSlideCount };

class Channel : public SyncHost {
public:
  Channel(Handle handle, std::unique_ptr<Source> source, std::uint32_t flags);

  Handle handle;
  std::unique_ptr<Source> source;
  std::uint32_t flags;
  bool decode;
  bool int16;  // kSample16: the source's own rate and channel count, read as 16-bit samples
  int device = -1;  // -1: never routed
  int activity = kStopped;
  bool ended = false;  // the source is exhausted (and not restarted since)
  bool freed = false;
  float volume = 1.0f;
  float pan = 0.0f;
  Slide slides[kSlideCount];
  std::vector<SyncEntry> syncs;
  std::vector<EffectSlot> effects;
  std::shared_ptr<Channel> freeWith;  // a tempo stream's source, freed with it (kFxFreeSource)
  std::uint32_t levelLeft = 0, levelRight = 0;
  std::vector<float> lastBlock;  // what it last rendered, after effects, volume and pan
  // When the block being mixed starts to play on its device's clock; unset on a manual device. A block
  // is mixed ahead, at once: positions asked meanwhile move on with the clock through what it moved.
  std::chrono::steady_clock::time_point blockTime{};
  std::int64_t blockFrames = 0;
  std::int64_t posBefore = 0, posAfter = 0, tickBefore = -1, tickAfter = -1;

  // The source's frame and MIDI tick that play now: the source's own, or within the last mixed block.
  std::int64_t heardPosition() const;
  std::int64_t heardTick() const;

  int rate() const;
  int channelCount() const;
  std::int64_t bytesPerFrame() const { return int16 ? 2 * channelCount() : kFrameBytes; }

  // Pulls up to `frames` frames of the source, firing position and END syncs at their frames and
  // restarting a looping stream; fewer frames only when the stream ended. Not for playing devices'
  // gain stage: see mixInto.
  std::int64_t pull(float* out, std::int64_t frames);

  // Renders one device block into `mix` (stereo): pull, effects, volume and pan per frame, levels.
  // Returns true when the stream ended in this block (and does not loop).
  bool mixInto(float* mix, std::int64_t frames, bool monoDevice, std::vector<float>& scratch);

  // Advances the slides by `frames` of the device clock (whatever the activity); fires SLIDE syncs.
  void advanceSlides(std::int64_t frames);

  // Fires the syncs of `type` at `frame` of the current pull (SyncHost); END, POS, SLIDE use it too.
  void fire(std::uint32_t type, const std::function<bool(std::uint64_t)>& match, std::uint32_t data,
            std::int64_t frameInRead) override;
  bool hasSync(std::uint32_t type) const override;
  void forEachSyncParam(std::uint32_t type, const std::function<void(std::uint64_t)>& fn) const override;

private:
  double heardFraction() const;
  void firePositionSyncs(std::int64_t fromFrame, std::int64_t toFrame);
  void applyTempoAttributes();
};

}  // namespace zv::audio::detail
