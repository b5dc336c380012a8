#include "read_ahead.h"

#include "engine_internal.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zv::audio::detail {

namespace {

constexpr std::int64_t kChunkFrames = 4096;         // one decode by the reader: about a millisecond's work
constexpr std::int64_t kRingFrames = 2 * 44100;     // two seconds ahead: more than any stall of a loaded machine
constexpr std::int64_t kFirstFrames = 2 * kChunkFrames;  // decoded at creation: the first blocks of a song
constexpr auto kPollPeriod = std::chrono::milliseconds(50);

class NoSyncs : public SyncHost {
public:
  void fire(std::uint32_t, const std::function<bool(std::uint64_t)>&, std::uint32_t, std::int64_t) override {}
  bool hasSync(std::uint32_t) const override { return false; }
  void forEachSyncParam(std::uint32_t, const std::function<void(std::uint64_t)>&) const override {}
};

// What the reader and the stream share. While `decodeLock` is free, the decoder stands exactly `count`
// frames past the stream's position: the ring holds what lies between. Both locks pass on the priority of
// a real-time mixer that waits for them.
struct Ahead {
  explicit Ahead(std::unique_ptr<Source> source)
      : inner(std::move(source)), channels(inner->channels()), ring(std::size_t(kRingFrames * channels)) {}

  EngineLock decodeLock;  // guards `inner`
  std::unique_ptr<Source> inner;
  const int channels;

  EngineLock ringLock;  // guards the ring, `count` and `innerEnded`
  std::vector<float> ring;
  std::int64_t head = 0, count = 0;  // frames
  bool innerEnded = false;           // the decoder gave its last frame

  std::atomic<bool> closed{false};

  // Moves up to `frames` ready frames out of the ring. Ring lock held.
  std::int64_t take(float* out, std::int64_t frames) {
    const std::int64_t n = std::min(frames, count);
    for (std::int64_t done = 0; done < n;) {
      const std::int64_t run = std::min(n - done, kRingFrames - head);
      std::copy_n(ring.begin() + head * channels, run * channels, out + done * channels);
      head = (head + run) % kRingFrames;
      done += run;
    }
    count -= n;
    return n;
  }

  // Appends frames behind the ready ones. Ring lock held; there is room (checked before decoding).
  void put(const float* in, std::int64_t frames) {
    for (std::int64_t done = 0; done < frames;) {
      const std::int64_t tail = (head + count) % kRingFrames;
      const std::int64_t run = std::min(frames - done, kRingFrames - tail);
      std::copy_n(in + done * channels, run * channels, ring.begin() + tail * channels);
      count += run;
      done += run;
    }
  }

  // Decodes one chunk into the ring when there is room; false when there was nothing to do.
  bool fill(std::vector<float>& scratch) {
    std::lock_guard decoding(decodeLock);
    {
      std::lock_guard lock(ringLock);
      if (closed || innerEnded || count + kChunkFrames > kRingFrames) return false;
    }
    scratch.resize(std::size_t(kChunkFrames * channels));
    NoSyncs none;
    const std::int64_t got = inner->read(scratch.data(), kChunkFrames, none);
    std::lock_guard lock(ringLock);
    put(scratch.data(), got);
    if (got < kChunkFrames) innerEnded = true;
    return got > 0;
  }
};

// The one reader thread: it fills every live ring a chunk at a time, round the streams, and sleeps when all
// are full. It wakes on a seek (a loop's restart included) and otherwise on its own poll: a read by the
// mixer never signals it. With no stream left it waits, without polling, for the next one.
class Reader {
public:
  static Reader& instance() {
    static Reader* reader = new Reader;  // outlives every static stream at exit
    return *reader;
  }

  void add(const std::shared_ptr<Ahead>& ahead) {
    {
      std::lock_guard lock(mutex_);
      streams_.push_back(ahead);
      kicked_ = true;
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wakeUp_.notify_one();
  }

  void wake() {
    {
      std::lock_guard lock(mutex_);
      kicked_ = true;
    }
    wakeUp_.notify_one();
  }

  void stop() {
    std::thread thread;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      thread = std::move(thread_);
    }
    wakeUp_.notify_one();
    if (thread.joinable()) thread.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }

private:
  void run() {
    pthread_setname_np(pthread_self(), "zv-read-ahead");
    std::vector<float> scratch;
    std::vector<std::shared_ptr<Ahead>> live;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        live.clear();
        std::erase_if(streams_, [&](const std::weak_ptr<Ahead>& w) {
          auto a = w.lock();
          if (a && !a->closed) live.push_back(std::move(a));
          return !a || a->closed;
        });
      }
      bool worked = false;
      for (auto& a : live) worked = a->fill(scratch) || worked;
      live.clear();  // a stream freed meanwhile goes here, off the engine's threads
      if (worked) continue;
      std::unique_lock lock(mutex_);
      const auto woken = [this] { return stopping_ || kicked_; };
      if (streams_.empty()) wakeUp_.wait(lock, woken);  // nothing plays from a file: no wake-ups
      else wakeUp_.wait_for(lock, kPollPeriod, woken);
      kicked_ = false;
    }
  }

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::vector<std::weak_ptr<Ahead>> streams_;
  std::thread thread_;
  bool kicked_ = false;
  bool stopping_ = false;
};

// The stream's side: its position moves only under the engine lock, like every source's.
class ReadAheadSource : public Source {
public:
  explicit ReadAheadSource(std::unique_ptr<Source> source)
      : rate_(source->sampleRate()), ahead_(std::make_shared<Ahead>(std::move(source))) {
    position_ = ahead_->inner->position();
    std::vector<float> scratch;
    while (ahead_->count < kFirstFrames && ahead_->fill(scratch)) {
    }
    Reader::instance().add(ahead_);
  }
  ~ReadAheadSource() override { ahead_->closed = true; }

  int sampleRate() const override { return rate_; }
  int channels() const override { return ahead_->channels; }

  std::int64_t read(float* out, std::int64_t frames, SyncHost& host) override {
    std::int64_t done = 0;
    {
      std::lock_guard lock(ahead_->ringLock);
      done = ahead_->take(out, frames);
      if (done == frames || ahead_->innerEnded) return moved(done);
    }
    // The reader is not that far yet: what it has not decoded, this thread decodes, in order.
    std::lock_guard decoding(ahead_->decodeLock);
    {
      std::lock_guard lock(ahead_->ringLock);
      done += ahead_->take(out + done * channels(), frames - done);
      if (done == frames || ahead_->innerEnded) return moved(done);
    }
    const std::int64_t want = frames - done;
    const std::int64_t got = ahead_->inner->read(out + done * channels(), want, host);
    if (got < want) {
      std::lock_guard lock(ahead_->ringLock);
      ahead_->innerEnded = true;
    }
    return moved(done + got);
  }

  bool seek(std::int64_t frame, bool exact) override {
    // A fresh stream set to where it opened keeps the frames decoded at its creation.
    if (untouched_ && frame == position_) return true;
    bool ok = false;
    {
      std::lock_guard decoding(ahead_->decodeLock);
      {
        std::lock_guard lock(ahead_->ringLock);
        ahead_->head = ahead_->count = 0;
        ahead_->innerEnded = false;
      }
      ok = ahead_->inner->seek(frame, exact);
      position_ = ahead_->inner->position();
    }
    untouched_ = false;
    Reader::instance().wake();
    return ok;
  }

  std::int64_t length() const override {
    std::lock_guard decoding(ahead_->decodeLock);
    return ahead_->inner->length();
  }
  std::int64_t position() const override { return position_; }

private:
  std::int64_t moved(std::int64_t frames) {
    position_ += frames;
    if (frames > 0) untouched_ = false;
    return frames;
  }

  const int rate_;
  std::shared_ptr<Ahead> ahead_;
  std::int64_t position_ = 0;
  bool untouched_ = true;  // nothing read or set since it opened
};

}  // namespace

std::unique_ptr<Source> readAhead(std::unique_ptr<Source> source) {
  if (!source) return source;
  return std::make_unique<ReadAheadSource>(std::move(source));
}

void stopReadAhead() { Reader::instance().stop(); }

}  // namespace zv::audio::detail
