// What the engine's own modules (MIDI streams, user-file streams, effects) share with its core:
// the engine lock, the handle counter, the calling thread's error, and streams made from a source.
#pragma once

#include "audio.h"
#include "source.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zv::audio::detail {

// The one engine lock; re-entrant so that mix-time syncs can call the engine from inside the mix. A
// real-time mixer waiting for it passes its priority on to whoever holds it, so that it is not held up
// behind the other work of the machine. Any other thread sleeps until the lock is let go: a waiter that
// passes its priority on spins as long as the holder runs, and a mixer holds the lock for the whole
// render of a block (the window thread asking for the song position burnt its CPU for milliseconds).
class EngineLock {
public:
  EngineLock();
  ~EngineLock();
  EngineLock(const EngineLock&) = delete;
  EngineLock& operator=(const EngineLock&) = delete;
  void lock();
  void unlock();
  bool try_lock();

private:
  pthread_mutex_t mutex_;
  std::atomic<int> sleepers_{0};
  std::atomic<std::uint32_t> releases_{0};  // counts the lets-go while anyone sleeps
};
EngineLock& engineLock();

// Wakes the device clocks that wait with nothing to play: a stream plays, a slide starts or a stream
// moves between devices. Call with engineLock() held.
void wakeClocks();

// Sends one line to the log handler of setLogHandler.
void log(const std::string& line);

// Sets the OpenMP team size of the calling thread (FluidSynth's parallel parts); returns the one before.
int setOpenMpThreads(int threads);

// A new handle from the one counter (never reused).
Handle nextHandle();

// Sets the calling thread's error code; returns `result` so that calls can end with `return fail(...)`.
template <class T>
T fail(int code, T result);
void setError(int code);

// Stops the recording whose handle this is (channelStop on a recording); false when it is none.
// Never called with the engine lock held: it waits for PortAudio's callback to finish.
bool recordStop(Handle record);

// Makes a stream of `source` (decode or playable by `flags`); 0 with kErrMem on failure.
Handle createStream(std::unique_ptr<Source> source, std::uint32_t flags);

// The source behind a stream handle, or null (error kErrHandle). Call with engineLock() held.
Source* sourceOf(Handle stream);

template <class T>
T fail(int code, T result) {
  setError(code);
  return result;
}

}  // namespace zv::audio::detail
