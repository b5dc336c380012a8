#include "platform/threads/owned_threads.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {
namespace {

struct Owned {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> ended;
};

std::mutex& ownedLock() {
  static std::mutex m;
  return m;
}

std::vector<Owned>& owned() {
  static std::vector<Owned> list;
  return list;
}

// Takes the threads that have ended out of the list (under the lock), to be joined outside it.
std::vector<std::thread> takeEnded(bool all) {
  std::vector<std::thread> done;
  std::lock_guard<std::mutex> lock(ownedLock());
  auto& list = owned();
  for (auto it = list.begin(); it != list.end();) {
    if (all || it->ended->load(std::memory_order_acquire)) {
      done.push_back(std::move(it->thread));
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  return done;
}

void joinAll(std::vector<std::thread> threads) {
  for (std::thread& t : threads)
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    else if (t.joinable()) t.detach();  // a worker that ends the application itself
}

}  // namespace

void StartOwnedThread(std::function<void()> work) {
  // Before the application object goes, its post routines run: the last workers are waited for there.
  static const bool atExit = (qAddPostRoutine(JoinOwnedThreads), true);
  (void)atExit;
  joinAll(takeEnded(false));
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([work = std::move(work), ended] {
    work();
    ended->store(true, std::memory_order_release);
  });
  std::lock_guard<std::mutex> lock(ownedLock());
  owned().push_back({std::move(thread), std::move(ended)});
}

void JoinOwnedThreads() { joinAll(takeEnded(true)); }

}  // namespace zv
