// What every kind of decode stream gives the engine: frames on demand, seek, length, and the
// syncs of its own kind (MIDI marks, events, ticks) reported at the exact frame they happen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zv::audio {

// Given by the engine to a source while it renders: fires the channel's syncs of one type.
class SyncHost {
public:
  virtual ~SyncHost() = default;
  // Fires every sync of `type` whose parameter satisfies `match`, `frameInRead` frames into the
  // current read. Mix-time syncs run before this returns (they may call back into the engine and
  // into this very source); the others are queued for the sync thread.
  virtual void fire(std::uint32_t type, const std::function<bool(std::uint64_t param)>& match,
                    std::uint32_t data, std::int64_t frameInRead) = 0;
  // True when the channel has at least one sync of `type`.
  virtual bool hasSync(std::uint32_t type) const = 0;
  // Calls `fn` with the parameter of every sync of `type` (tick syncs: the ticks to stop at).
  virtual void forEachSyncParam(std::uint32_t type, const std::function<void(std::uint64_t)>& fn) const = 0;
};

// A source renders interleaved float frames at its own rate and channel count; the engine
// converts to 44,100 Hz stereo where they differ.
class Source {
public:
  virtual ~Source() = default;
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // Up to `frames` frames into `out`; fewer only at the end (0 once ended).
  virtual std::int64_t read(float* out, std::int64_t frames, SyncHost& host) = 0;
  // `exact`: kPosScan was asked (VBR files scan rather than estimate).
  virtual bool seek(std::int64_t frame, bool exact) = 0;
  virtual std::int64_t length() const = 0;    // frames; -1 when unknown
  virtual std::int64_t position() const = 0;  // frames

  // MIDI sources: positions in ticks and the PPQN attribute; others keep these defaults.
  virtual std::int64_t tickLength() const { return -1; }
  virtual std::int64_t tickPosition() const { return -1; }
  virtual bool seekTick(std::int64_t tick) { return false; }
  virtual float ppqn() const { return 0.0f; }
};

}  // namespace zv::audio
