#include "pulse_output.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zv::audio::detail {

namespace {

constexpr std::uint32_t kFrameBytes = 2 * sizeof(float);
constexpr int kAnswerMs = 5000;  // a server that takes longer to accept us is as good as none

}  // namespace

bool nativePulseWanted() {
  const char* overAlsa = std::getenv("ZONVALE_PULSE_OVER_ALSA");
  return !overAlsa || std::strcmp(overAlsa, "1") != 0;
}

// Runs the loop until `done`, for at most `timeoutMs`; only while opening, before the mixer thread runs.
bool PulseOutput::waitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (pa_mainloop_prepare(loop_, int(std::min<std::int64_t>(left.count(), 100000))) < 0 || pa_mainloop_poll(loop_) < 0 ||
        pa_mainloop_dispatch(loop_) < 0)
      return false;
  }
  return true;
}

std::unique_ptr<PulseOutput> PulseOutput::open(int bufferMs, std::int64_t blockFrames, std::string& why) {
  std::unique_ptr<PulseOutput> out(new PulseOutput);
  out->loop_ = pa_mainloop_new();
  if (!out->loop_) {
    why = "no client loop";
    return nullptr;
  }
  out->context_ = pa_context_new(pa_mainloop_get_api(out->loop_), "Zonvale");
  // No server is started for us: without a running one the device goes through PortAudio as before.
  if (!out->context_ || pa_context_connect(out->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    why = out->context_ ? pa_strerror(pa_context_errno(out->context_)) : "no client context";
    return nullptr;
  }
  pa_context* context = out->context_;
  const bool connected = out->waitUntil([context] {
    const pa_context_state_t s = pa_context_get_state(context);
    return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
  }, kAnswerMs);
  if (!connected || pa_context_get_state(context) != PA_CONTEXT_READY) {
    why = connected ? pa_strerror(pa_context_errno(context)) : "the server did not answer";
    return nullptr;
  }

  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 44100, 2};
  out->stream_ = pa_stream_new(context, "Music", &spec, nullptr);
  if (!out->stream_) {
    why = pa_strerror(pa_context_errno(context));
    return nullptr;
  }
  // The server keeps the buffer full and asks for a block each time one has played: a start waits for
  // at most a block beyond the buffer, as with ALSA's plugin, and the mixer wakes once a block.
  const auto block = std::uint32_t(blockFrames) * kFrameBytes;
  pa_buffer_attr attr{};
  attr.maxlength = std::uint32_t(-1);
  attr.tlength = std::max(2 * block, std::uint32_t(std::int64_t(bufferMs) * 44100 / 1000) * kFrameBytes);
  attr.prebuf = attr.tlength - block;
  attr.minreq = block;
  attr.fragsize = std::uint32_t(-1);
  pa_stream_set_underflow_callback(out->stream_, [](pa_stream*, void* self) { ++static_cast<PulseOutput*>(self)->underruns_; },
                                   out.get());
  if (pa_stream_connect_playback(out->stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
    why = pa_strerror(pa_context_errno(context));
    return nullptr;
  }
  pa_stream* stream = out->stream_;
  const bool ready = out->waitUntil([stream] {
    const pa_stream_state_t s = pa_stream_get_state(stream);
    return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
  }, kAnswerMs);
  if (!ready || pa_stream_get_state(stream) != PA_STREAM_READY) {
    why = ready ? pa_strerror(pa_context_errno(context)) : "the server did not open the stream";
    return nullptr;
  }
  return out;
}

PulseOutput::~PulseOutput() {
  if (stream_) {
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_) pa_mainloop_free(loop_);
}

bool PulseOutput::waitForRoom(std::int64_t frames, const std::atomic<bool>& stop) {
  const std::size_t wanted = std::size_t(frames) * kFrameBytes;
  for (;;) {
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) return false;
    const std::size_t room = pa_stream_writable_size(stream_);
    if (room == std::size_t(-1)) return false;
    if (room >= wanted || stop) return true;
    if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) return false;  // the server's next request, or wake()
  }
}

bool PulseOutput::write(const float* samples, std::int64_t frames) {
  if (pa_stream_write(stream_, samples, std::size_t(frames) * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
  // Sent now rather than at the next wait: the block is due in the server's buffer at once.
  return pa_mainloop_iterate(loop_, 0, nullptr) >= 0 && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

std::int64_t PulseOutput::takeUnderruns() { return std::exchange(underruns_, 0); }

std::string PulseOutput::error() const {
  const int code = pa_context_errno(context_);
  return code ? pa_strerror(code) : "the stream ended";
}

void PulseOutput::wake() { pa_mainloop_wakeup(loop_); }

}  // namespace zv::audio::detail
