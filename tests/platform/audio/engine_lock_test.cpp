// The engine lock under contention: callers that sleep for it and callers that hold it long, re-entered,
// exclude each other and none waits forever for a let-go it missed.
#include "platform/audio/engine_internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace zv::audio::detail {
namespace {

TEST(EngineLock, SleepingWaitersExcludeEachOtherAndAllGetThrough) {
  EngineLock lock;
  long counter = 0;  // written only with the lock held
  constexpr int kThreads = 4, kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kRounds; ++k) {
        std::lock_guard outer(lock);
        std::lock_guard inner(lock);  // re-entered, as mix-time syncs do
        const long seen = counter;
        // Now and then a holder keeps it as a mixer rendering a block does.
        if (k % 500 == t) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        counter = seen + 1;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(counter, long(kThreads) * kRounds);
  EXPECT_TRUE(lock.try_lock()) << "let go by all";
  lock.unlock();
}

}  // namespace
}  // namespace zv::audio::detail
