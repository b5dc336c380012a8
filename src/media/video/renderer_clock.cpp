// The steady clock, and waits that a stop request ends at once.
#include "renderer_clock.h"

#include <chrono>

namespace zv::media {

std::int64_t RealRendererClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RealRendererClock::Sleep(int ms, const std::function<bool()>& interrupted) {
  if (ms <= 0) return;
  std::unique_lock lock(lock_);
  cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return interrupted && interrupted(); });
}

void RealRendererClock::Await(const std::function<bool()>& until) {
  std::unique_lock lock(lock_);
  cv_.wait(lock, until);
}

void RealRendererClock::Wake() {
  std::lock_guard lock(lock_);  // a sleeper either sees the new state or gets the notification
  cv_.notify_all();
}

}  // namespace zv::media
