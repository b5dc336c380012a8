// The renderer's clock and waits: a monotonic millisecond clock and a wait that ends early when asked
// to. Tests replace it with a fake that records the waits and moves its time on at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zv::media {

class RendererClock {
public:
  virtual ~RendererClock() = default;
  virtual std::int64_t NowMs() = 0;
  // Waits `ms` milliseconds, or less when `interrupted` turns true after a Wake().
  virtual void Sleep(int ms, const std::function<bool()>& interrupted) = 0;
  // Waits with no time limit until `until` turns true after a Wake(): an idle renderer costs nothing.
  virtual void Await(const std::function<bool()>& until) = 0;
  virtual void Wake() = 0;
};

// The steady clock and condition-variable waits.
class RealRendererClock final : public RendererClock {
public:
  std::int64_t NowMs() override;
  void Sleep(int ms, const std::function<bool()>& interrupted) override;
  void Await(const std::function<bool()>& until) override;
  void Wake() override;

private:
  std::mutex lock_;
  std::condition_variable cv_;
};

}  // namespace zv::media
