// The engine lock; see EngineLock in engine_internal.h.
#include "engine_internal.h"

#include <sched.h>

#include <atomic>

namespace zv::audio::detail {

namespace {

bool RealTimeThread() {
  int policy = SCHED_OTHER;
  sched_param param{};
  return pthread_getschedparam(pthread_self(), &policy, &param) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR);
}

}  // namespace

EngineLock::EngineLock() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
}

EngineLock::~EngineLock() { pthread_mutex_destroy(&mutex_); }

void EngineLock::lock() {
  if (try_lock()) return;
  if (RealTimeThread()) {
    pthread_mutex_lock(&mutex_);
    return;
  }
  sleepers_.fetch_add(1);
  std::atomic_thread_fence(std::memory_order_seq_cst);  // counted before trying: see unlock
  for (;;) {
    // Read before trying: a let-go after the try changes it, and the wait returns at once.
    const std::uint32_t seen = releases_.load();
    if (try_lock()) break;
    releases_.wait(seen);
  }
  sleepers_.fetch_sub(1);
}

void EngineLock::unlock() {
  pthread_mutex_unlock(&mutex_);
  // Let go before looking for sleepers, as they count themselves before trying: one of the two sees
  // the other.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (sleepers_.load() > 0) {
    releases_.fetch_add(1);
    releases_.notify_all();
  }
}

bool EngineLock::try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }

EngineLock& engineLock() {
  static EngineLock lock;
  return lock;
}

}  // namespace zv::audio::detail
