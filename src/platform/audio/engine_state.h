// The engine's shared state: the handle table of streams, the sync queue, and the devices.
// Everything here is guarded by engineLock().
#pragma once

#include "channel.h"
#include "engine_internal.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace zv::audio::detail {

struct EngineState {
  std::map<Handle, std::shared_ptr<Channel>> channels;
  std::map<Handle, Handle> syncOwner;  // sync handle -> its channel
  std::map<Handle, Handle> fxOwner;    // effect handle -> its channel
  std::vector<PendingSync> pending;    // non-mix-time sync calls, in firing order
  std::atomic<int> updatePeriodMs{10};  // read by the clock threads between blocks
  std::atomic<int> bufferMs{100};
};

EngineState& state();

// The channel of a handle, or null with kErrHandle.
std::shared_ptr<Channel> channelOf(Handle handle);

// Queues a sync call for the sync thread (or for renderDevice in manual mode).
void queueSync(PendingSync call);

// Runs the queued sync calls on the calling thread, without the engine lock, with `waitForFrames`
// each when its frame plays. Returns at once when another thread is already running them.
void dispatchPendingSyncs(bool waitForFrames);

// Wakes the sync thread when there is one; otherwise runs the queue here (manual rendering).
void afterRender();

// Removes a stream from the table and frees it (and its tempo source with kFxFreeSource).
bool freeChannel(Handle handle);

// Device of a channel after the routing rules: a stream never routed goes to the first device
// opened; one whose device is not open plays on the "no sound" clock (device 0).
int effectiveDevice(const Channel& channel);

}  // namespace zv::audio::detail
