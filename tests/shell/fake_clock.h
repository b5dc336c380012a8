// A clock of the test's own for the main window's delayed calls: nothing runs until the test moves the
// clock on, and then everything due runs in the order it is due.
#pragma once

#include "playback/gui/delayed_call.h"

#include <QPointer>

#include <functional>
#include <map>
#include <utility>

namespace zv::test {

class FakeClock {
public:
  FakeClock() {
    previous_ = SetDelayedCaller([this](QObject* context, int ms, std::function<void()> work) {
      due_.emplace(std::make_pair(now_ + ms, next_++), Call{context != nullptr, QPointer<QObject>(context), std::move(work)});
    });
  }
  ~FakeClock() { SetDelayedCaller(std::move(previous_)); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void advance(int ms) {
    const long long until = now_ + ms;
    while (!due_.empty() && due_.begin()->first.first <= until) {
      auto node = due_.extract(due_.begin());
      now_ = node.key().first;
      if (!node.mapped().hadContext || node.mapped().context) node.mapped().work();
    }
    now_ = until;
  }
  bool idle() const { return due_.empty(); }

private:
  struct Call {
    bool hadContext;
    QPointer<QObject> context;
    std::function<void()> work;
  };
  std::map<std::pair<long long, int>, Call> due_;  // by time, then by order of the calls
  long long now_ = 0;
  int next_ = 0;
  DelayedCaller previous_;
};

}  // namespace zv::test
