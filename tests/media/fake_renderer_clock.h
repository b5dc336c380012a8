// A renderer clock for tests: its time moves only by the waits it is asked for, which it records; while
// held, a wait of the given length blocks (the renderer then sits in that wait) until released.
#pragma once

#include "media/video/renderer_clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zv::test {

class FakeRendererClock final : public media::RendererClock {
public:
  std::int64_t NowMs() override { return now_; }
  void Sleep(int ms, const std::function<bool()>& interrupted) override {
    {
      std::lock_guard lock(lock_);
      sleeps_.push_back(ms);
    }
    now_ += ms;
    std::unique_lock lock(lock_);
    if (holdAt_ > 0 && ms >= holdAt_) {
      ++held_;
      cv_.wait(lock, [&] { return holdAt_ == 0 || (interrupted && interrupted()); });
      --held_;
      return;
    }
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // lets the other threads in
  }
  void Await(const std::function<bool()>& until) override {
    std::unique_lock lock(lock_);
    ++awaiting_;
    cv_.wait(lock, [&] { return !awaitsHeld_ && until(); });
    --awaiting_;
  }
  void Wake() override {
    std::lock_guard lock(lock_);
    cv_.notify_all();
  }

  // Waits of `ms` or longer block until Release().
  void HoldWaitsFrom(int ms) {
    std::lock_guard lock(lock_);
    holdAt_ = ms;
  }
  void Release() {
    std::lock_guard lock(lock_);
    holdAt_ = 0;
    cv_.notify_all();
  }
  bool Held() {
    std::lock_guard lock(lock_);
    return held_ > 0;
  }
  void Advance(int ms) { now_ += ms; }
  // While held, a renderer waiting for something to do stays in that wait: the calls made meanwhile reach
  // it together, as one change.
  void HoldAwaits() {
    std::lock_guard lock(lock_);
    awaitsHeld_ = true;
  }
  void ReleaseAwaits() {
    std::lock_guard lock(lock_);
    awaitsHeld_ = false;
    cv_.notify_all();
  }
  // True while the renderer waits, with no time limit, for something to do.
  bool Awaiting() {
    std::lock_guard lock(lock_);
    return awaiting_ > 0;
  }
  // The recorded timed waits.
  std::vector<int> Waits() {
    std::lock_guard lock(lock_);
    return sleeps_;
  }
  void ClearWaits() {
    std::lock_guard lock(lock_);
    sleeps_.clear();
  }

private:
  std::atomic<std::int64_t> now_{100000};
  bool awaitsHeld_ = false;
  std::mutex lock_;
  std::condition_variable cv_;
  std::vector<int> sleeps_;
  int holdAt_ = 0;
  int held_ = 0;
  int awaiting_ = 0;
};

// Polls `done` in real time for up to `ms`.
template <class Pred>
bool waitFor(Pred done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace zv::test
