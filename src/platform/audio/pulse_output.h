// An output straight to a PulseAudio server over its client library, for the device that would reach the
// same server through ALSA's pulse plugin: the device's mixer thread runs the client's loop itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct pa_mainloop;
struct pa_context;
struct pa_stream;

namespace zv::audio::detail {

class PulseOutput {
public:
  // Connects to the user's server (or PULSE_SERVER's) and plays to its default sink, the server keeping
  // `bufferMs` of sound and asking for `blockFrames` at a time (44.1 kHz stereo float). Null, with
  // `why`, when no server answers or it refuses the stream; nothing else is started then.
  static std::unique_ptr<PulseOutput> open(int bufferMs, std::int64_t blockFrames, std::string& why);
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // On the mixer thread only, after open: waits until the server has room for `frames`. False when the
  // stream failed (`error` says why) or `stop` was set (seen at the next wake: wake() or a request).
  bool waitForRoom(std::int64_t frames, const std::atomic<bool>& stop);
  // Hands one block to the server; false when the stream failed.
  bool write(const float* samples, std::int64_t frames);
  // Times the server's buffer ran dry since the last call.
  std::int64_t takeUnderruns();
  std::string error() const;
  // From any thread: ends a wait of the mixer thread.
  void wake();

private:
  PulseOutput() = default;
  bool waitUntil(const std::function<bool()>& done, int timeoutMs);
  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::int64_t underruns_ = 0;
};

// True when the engine may play to a reachable server directly (ZONVALE_PULSE_OVER_ALSA=1 says no: the
// device then goes through PortAudio and ALSA's plugin, as on a system without the client library).
bool nativePulseWanted();

}  // namespace zv::audio::detail
