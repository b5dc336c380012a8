// The sync thread: runs the non-mix-time sync procedures in firing order, outside the engine lock,
// so that they may call anything in the engine (free their own stream included).
#include "sync_dispatch.h"

#include "engine_state.h"

#include <pthread.h>

#include <condition_variable>
#include <thread>

namespace zv::audio::detail {

namespace {

std::mutex runMutex;  // one runner of the queue at a time, so the order holds

struct SyncThread {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  bool signalled = false;
  bool stopping = false;
  std::atomic<bool> running{false};
};

SyncThread& syncThread() {
  static SyncThread t;
  return t;
}

void runLoop() {
  pthread_setname_np(pthread_self(), "zv-syncs");  // by name in a per-thread profile
  auto& t = syncThread();
  for (;;) {
    {
      std::unique_lock lk(t.mutex);
      t.wake.wait(lk, [&] { return t.signalled || t.stopping; });
      if (t.stopping) return;
      t.signalled = false;
    }
    dispatchPendingSyncs(true);
  }
}

}  // namespace

void queueSync(PendingSync call) { state().pending.push_back(std::move(call)); }

void dispatchPendingSyncs(bool waitForFrames) {
  std::unique_lock run(runMutex, std::try_to_lock);
  if (!run) return;
  for (;;) {
    std::vector<PendingSync> batch;
    {
      std::lock_guard lock(engineLock());
      batch.swap(state().pending);
    }
    if (batch.empty()) return;
    for (auto& call : batch) {
      // A block is mixed ahead of its clock: each sync runs when its frame plays.
      if (waitForFrames && call.due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(call.due);
      if (call.freeAfter) {
        freeChannel(call.freeAfter);
      } else if (!*call.cancelled) {
        (*call.proc)(call.sync, call.channel, call.data);
      }
    }
  }
}

void afterRender() {
  auto& t = syncThread();
  if (!t.running) {
    dispatchPendingSyncs(false);
    return;
  }
  {
    std::lock_guard lk(t.mutex);
    t.signalled = true;
  }
  t.wake.notify_one();
}

void startSyncThread() {
  auto& t = syncThread();
  if (t.running.exchange(true)) return;
  t.stopping = false;
  t.thread = std::thread(runLoop);
}

void stopSyncThread() {
  auto& t = syncThread();
  if (!t.running) return;
  {
    std::lock_guard lk(t.mutex);
    t.stopping = true;
  }
  t.wake.notify_one();
  if (t.thread.get_id() == std::this_thread::get_id()) {
    t.thread.detach();  // freeAll called from a sync procedure: the loop ends by itself
  } else {
    t.thread.join();
  }
  t.running = false;
}

}  // namespace zv::audio::detail
