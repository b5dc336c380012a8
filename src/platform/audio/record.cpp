// Recording from an input device through PortAudio: one recording at a time, float samples handed
// to the caller's procedure on PortAudio's thread until it returns false, the recording is stopped or
// the device is freed. The manual capture device (tests) has no PortAudio and no thread: recordFeed
// hands the caller's frames to the procedure on the caller's thread.
#include "audio.h"
#include "engine_internal.h"

#include <portaudio.h>

#include <mutex>

namespace zv::audio {
namespace {

struct Recorder {
  bool ready = false;  // recordInit succeeded: we hold a PortAudio reference and a device (or manual)
  bool manual = false;
  bool manualRunning = false;
  int channels = 0;
  PaDeviceIndex device = paNoDevice;
  PaStream* stream = nullptr;
  Handle handle = 0;
  RecordProc proc;  // set before the stream starts, cleared after it stopped
};

std::mutex& recorderLock() {
  static std::mutex m;
  return m;
}

Recorder& recorder() {
  static Recorder r;
  return r;
}

int deliver(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
            PaStreamCallbackFlags, void* user) {
  auto* r = static_cast<Recorder*>(user);
  if (!input) return paContinue;
  return r->proc(r->handle, static_cast<const float*>(input), int(frames)) ? paContinue : paComplete;
}

// The default input for -1, else the n-th device that has inputs.
PaDeviceIndex inputDevice(int device) {
  if (device == -1) return Pa_GetDefaultInputDevice();
  for (PaDeviceIndex i = 0, n = 0; device >= 0 && i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info && info->maxInputChannels > 0 && n++ == device) return i;
  }
  return paNoDevice;
}

// Stops and closes the recording stream, if any, and forgets its procedure.
void closeStream(Recorder& r) {
  if (r.stream) {
    Pa_StopStream(r.stream);  // waits for a running callback
    Pa_CloseStream(r.stream);
  }
  r.stream = nullptr;
  r.proc = nullptr;
  r.handle = 0;
  r.manualRunning = false;
}

}  // namespace

namespace detail {

bool recordStop(Handle record) {
  if (record == 0) return false;
  std::lock_guard lock(recorderLock());
  auto& r = recorder();
  if (!r.ready || r.handle != record) return false;
  closeStream(r);
  setError(kOk);
  return true;
}

}  // namespace detail

bool recordInit(int device, std::uint32_t flags) {
  std::lock_guard lock(recorderLock());
  auto& r = recorder();
  if (r.ready) return detail::fail(kErrAlready, false);
  if (flags & kDeviceManual) {
    r.ready = true;
    r.manual = true;
    detail::setError(kOk);
    return true;
  }
  // Asking for an output's name brings PortAudio up the engine's way, ALSA's complaints going to our log.
  DeviceInfo ignored;
  getDeviceInfo(1, ignored);
  if (Pa_Initialize() != paNoError) return detail::fail(kErrDriver, false);
  const PaDeviceIndex chosen = inputDevice(device);
  if (chosen == paNoDevice) {
    Pa_Terminate();
    detail::log("recording: no input device");
    return detail::fail(kErrDevice, false);
  }
  r.ready = true;
  r.device = chosen;
  detail::setError(kOk);
  return true;
}

Handle recordStart(int freq, int channels, RecordProc proc) {
  std::lock_guard lock(recorderLock());
  auto& r = recorder();
  if (!r.ready) return detail::fail(kErrInit, Handle(0));
  if (freq <= 0 || channels <= 0 || !proc) return detail::fail(kErrIllegalParam, Handle(0));
  if (r.manual) {
    if (r.manualRunning) return detail::fail(kErrAlready, Handle(0));
    r.proc = std::move(proc);
    r.handle = detail::nextHandle();
    r.channels = channels;
    r.manualRunning = true;
    detail::setError(kOk);
    return r.handle;
  }
  if (r.stream) {
    if (Pa_IsStreamActive(r.stream) == 1) return detail::fail(kErrAlready, Handle(0));
    closeStream(r);  // its procedure ended it: the device is free again
  }
  const PaDeviceInfo* info = Pa_GetDeviceInfo(r.device);
  if (!info) return detail::fail(kErrDevice, Handle(0));
  PaStreamParameters in{};
  in.device = r.device;
  in.channelCount = channels;
  in.sampleFormat = paFloat32;
  in.suggestedLatency = info->defaultLowInputLatency;
  if (Pa_IsFormatSupported(&in, nullptr, freq) != paFormatIsSupported) return detail::fail(kErrFormat, Handle(0));

  r.proc = std::move(proc);
  r.handle = detail::nextHandle();
  if (Pa_OpenStream(&r.stream, &in, nullptr, freq, paFramesPerBufferUnspecified, paNoFlag, deliver, &r) != paNoError) {
    r.stream = nullptr;
    closeStream(r);
    return detail::fail(kErrFormat, Handle(0));
  }
  if (Pa_StartStream(r.stream) != paNoError) {
    closeStream(r);
    return detail::fail(kErrStart, Handle(0));
  }
  detail::setError(kOk);
  return r.handle;
}

bool recordFree() {
  std::lock_guard lock(recorderLock());
  auto& r = recorder();
  if (!r.ready) return detail::fail(kErrInit, false);
  closeStream(r);
  r.ready = false;
  r.device = paNoDevice;
  if (!r.manual) Pa_Terminate();
  r.manual = false;
  detail::setError(kOk);
  return true;
}

bool recordFeed(const float* samples, int frames) {
  // The procedure runs outside the lock, as PortAudio's callback does, so it may stop its recording.
  RecordProc proc;
  Handle handle = 0;
  {
    std::lock_guard lock(recorderLock());
    auto& r = recorder();
    if (!r.manual || !r.manualRunning) return detail::fail(kErrNoPlay, false);
    if (frames < 0 || (frames > 0 && !samples)) return detail::fail(kErrIllegalParam, false);
    proc = r.proc;
    handle = r.handle;
  }
  const bool more = proc(handle, samples, frames);
  if (!more) {
    std::lock_guard lock(recorderLock());
    auto& r = recorder();
    if (r.handle == handle) closeStream(r);
  }
  detail::setError(kOk);
  return true;
}

}  // namespace zv::audio
