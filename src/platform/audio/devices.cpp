// Output devices: the "no sound" clock, PortAudio outputs (or a PulseAudio server's, directly), manual
// devices for tests, and the mix of every playing stream on a device, one block at a time.
#include "engine_state.h"
#include "output_reports.h"
#include "pulse_output.h"
#include "read_ahead.h"
#include "sync_dispatch.h"
#include "platform/ffmpeg/ffmpeg_library.h"

#include <portaudio.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zv::audio {

namespace detail {

namespace {

std::function<void(const std::string&)>& logHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

struct Device {
  int number = 0;
  bool manual = false;
  bool mono = false;
  PaStream* stream = nullptr;
  std::unique_ptr<PulseOutput> pulse;    // instead of `stream`: kept when lost, until the device closes
  std::string name;                      // the output's name, for the log
  std::atomic<std::int64_t> underruns{0};  // the output's reports of a buffer that ran dry
  std::atomic<bool> lost{false};           // its stream failed: the clock keeps time instead
  std::thread thread;
  std::atomic<bool> stop{false};
  std::vector<float> scratch;
  std::vector<std::shared_ptr<Channel>> playing;
};

struct Devices {
  std::map<int, std::unique_ptr<Device>> open;
  std::vector<int> order;  // in the order they were opened
  bool paReady = false;
  std::vector<PaDeviceIndex> outputs;  // device n (n >= 1) is outputs[n - 1]
  std::condition_variable_any wake;    // a clock with nothing to do waits here (with the engine lock)
};

Devices& devices() {
  static Devices d;
  return d;
}

void alsaErrorHandler(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  log(std::string("ALSA: ") + text);
}

void jackMessage(const char* text) { log(std::string("JACK: ") + text); }

// ALSA and JACK (which PortAudio probes) print on stderr when there is no sound server or card.
void quietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) set(alsaErrorHandler);
  using SetJack = void (*)(void (*)(const char*));
  for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
    if (auto set = reinterpret_cast<SetJack>(dlsym(RTLD_DEFAULT, name))) set(jackMessage);
}

// Lists PortAudio's outputs once: the default output first (device 1), then the others.
void ensurePortAudio() {
  auto& d = devices();
  if (d.paReady) return;
  d.paReady = true;
  quietAlsa();
  if (Pa_Initialize() != paNoError) {
    log("PortAudio: cannot initialise");
    return;
  }
  const PaDeviceIndex def = Pa_GetDefaultOutputDevice();
  if (def != paNoDevice) d.outputs.push_back(def);
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info && info->maxOutputChannels > 0 && i != def) d.outputs.push_back(i);
  }
}

// Frames a clock thread mixes at a time. A real output mixes blocks of the update period: the mixer
// writes a block as soon as it is mixed and waits in the write behind a full buffer, so a song started
// just after a mix waits a whole block before the buffer's latency even begins (50 ms blocks made the
// worst start 50-63 ms later than the output's own latency). The "no sound" clock mixes half the
// buffer, at most 50 ms: a synth mixing 50 ms blocks costs a quarter less CPU than at 10 ms (fewer
// wake-ups, warm caches); positions and syncs still follow the clock inside a block
// (Channel::heardPosition, the sync thread waits for each sync's frame).
std::int64_t framesOf(int ms) { return std::max<std::int64_t>(64, std::int64_t(ms) * kSampleRate / 1000); }
std::int64_t outputBlockFrames() { return framesOf(std::min<int>(state().updatePeriodMs, state().bufferMs / 2)); }

// True while the device plays to a real output (it is not "no sound", and its output was not lost).
bool hasOutput(const Device& dev) { return dev.stream || (dev.pulse && !dev.lost); }

std::int64_t blockFrames(const Device& dev) {
  constexpr int kLongestBlockMs = 50;
  if (hasOutput(dev)) return outputBlockFrames();
  return framesOf(std::max<int>(state().updatePeriodMs, std::min<int>(kLongestBlockMs, state().bufferMs / 2)));
}

// Mixes one block of every playing stream of device `number` into `out` (stereo). Lock held.
void renderBlock(Device& dev, float* out, std::int64_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  dev.playing.clear();
  for (auto& [h, ch] : state().channels)
    if (!ch->decode && effectiveDevice(*ch) == dev.number) dev.playing.push_back(ch);
  // The block starts to play now on a clock; a manual device has no clock, so its positions are exact.
  const auto blockTime = dev.manual ? std::chrono::steady_clock::time_point{} : std::chrono::steady_clock::now();
  for (auto& ch : dev.playing) {
    if (ch->freed) continue;
    ch->blockTime = blockTime;
    if (ch->activity == kPlaying) {
      if (ch->mixInto(out, frames, dev.mono, dev.scratch)) {
        ch->activity = kStopped;
        if (ch->flags & kStreamAutoFree) queueSync(PendingSync{nullptr, nullptr, 0, 0, 0, ch->handle});
      }
    } else {
      ch->levelLeft = ch->levelRight = 0;
    }
    if (!ch->freed) ch->advanceSlides(frames);
  }
  dev.playing.clear();
}

// A write that fails for another reason than an underrun fails at once every time (the sound server went
// away, the card was unplugged): without its stream the device keeps time on our clock, so the songs go
// on at their pace, silent, until an output is opened again.
void loseOutput(Device& dev, PaError error) {
  dev.lost = true;  // before the message: whoever reads it finds the device lost
  log("Output lost: \"" + dev.name + "\" (" + Pa_GetErrorText(error) + "); playing on without sound");
  Pa_AbortStream(dev.stream);
  Pa_CloseStream(dev.stream);
  dev.stream = nullptr;
}

void losePulse(Device& dev) {
  dev.lost = true;
  log("Output lost: \"" + dev.name + "\" (" + dev.pulse->error() + "); playing on without sound");
}

// A real output's feeding threads (its mixer, and the thread of ALSA's pulse plugin that carries the
// mixed blocks to the sound server, "threaded-ml") must be on time whatever else the machine runs. They ask
// for the real-time class just below the sound server's own threads; where the system refuses it (an
// account without real-time rights), for the lowest nice value the account may take, down to the -11 of
// the server's own main thread. Says what took effect, for the log.
std::string raiseFeedingThread(pid_t thread) {
  constexpr int kBelowTheServer = 4;  // a sound server's real-time threads take 5
  constexpr int kServerNice = -11;
  sched_param param{};
  param.sched_priority = std::clamp(kBelowTheServer, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
  if (sched_setscheduler(thread, SCHED_FIFO, &param) == 0) return "in the real-time class";
  const std::string refused = std::string("real-time refused: ") + std::strerror(errno);
  int nice = kServerNice;
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) nice = std::max(nice, 20 - int(limit.rlim_cur));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, id_t(thread));
  if (errno == 0 && nice < current && setpriority(PRIO_PROCESS, id_t(thread), nice) == 0)
    return "at nice " + std::to_string(nice) + " (" + refused + ")";
  return "at normal priority (" + refused + "; no lower nice value allowed)";
}

void raiseSoundClientThreads(const Device& dev) {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name != "threaded-ml") continue;
    const std::string how = raiseFeedingThread(pid_t(std::atoi(task.path().filename().c_str())));
    log("the sound server's client thread for \"" + dev.name + "\" runs " + how);
  }
}

// True when a stream plays on the device or a slide runs there (slides run whatever the activity).
bool hasWork(const Device& dev) {
  for (const auto& [h, ch] : state().channels) {
    if (ch->decode || ch->freed || effectiveDevice(*ch) != dev.number) continue;
    if (ch->activity == kPlaying) return true;
    for (const Slide& s : ch->slides)
      if (s.active) return true;
  }
  return false;
}

void clockLoop(Device* dev) {
  pthread_setname_np(pthread_self(), "zv-device-clock");  // by name in a per-thread profile
  if (hasOutput(*dev)) log("the mixer of \"" + dev->name + "\" runs " + raiseFeedingThread(gettid()));
  // FluidSynth's mixer opens an OpenMP team for every block it renders; one core renders a block, so the
  // mixer threads run their teams alone: no hand-off to the other cores and back.
  setOpenMpThreads(1);
  std::vector<float> buf;
  auto next = std::chrono::steady_clock::now();
  while (!dev->stop) {
    const std::int64_t frames = blockFrames(*dev);
    buf.resize(std::size_t(frames) * 2);
    // A server of our own is asked first: the block is mixed when it has room, so it reaches the server's
    // buffer as soon as it is mixed.
    const bool toPulse = dev->pulse && !dev->lost;
    if (toPulse && !dev->pulse->waitForRoom(frames, dev->stop)) {
      losePulse(*dev);
      next = std::chrono::steady_clock::now();
      continue;
    }
    if (dev->stop) break;
    bool syncsDue = false;
    {
      std::unique_lock lock(engineLock());
      // A clock with nothing to play sleeps until a stream plays (wakeClocks), and starts again from then.
      if (!hasOutput(*dev) && !hasWork(*dev)) {
        devices().wake.wait(lock, [&] { return dev->stop || hasWork(*dev); });
        if (dev->stop) break;
        next = std::chrono::steady_clock::now();
      }
      renderBlock(*dev, buf.data(), frames);
      syncsDue = !state().pending.empty();
    }
    if (syncsDue) afterRender();  // the sync thread is woken only when it has work: idle stays asleep
    if (toPulse) {
      if (!dev->pulse->write(buf.data(), frames)) {
        losePulse(*dev);
        next = std::chrono::steady_clock::now();
      } else if (const std::int64_t dry = dev->pulse->takeUnderruns()) {
        log("the sound server: output underrun on \"" + dev->name + "\" (" + std::to_string(dev->underruns += dry) + " so far)");
      }
      if (!dev->lost) continue;
    }
    if (dev->stream) {
      const PaError written = Pa_WriteStream(dev->stream, buf.data(), unsigned(frames));
      if (written == paOutputUnderflowed) {
        log("PortAudio: output underrun on \"" + dev->name + "\" (" + std::to_string(++dev->underruns) + " so far)");
      } else if (written != paNoError) {
        loseOutput(*dev, written);
        next = std::chrono::steady_clock::now();
      }
      if (dev->stream) continue;
    }
    next += std::chrono::microseconds(frames * 1000000 / kSampleRate);
    const auto now = std::chrono::steady_clock::now();
    if (next < now - std::chrono::seconds(1)) next = now;  // the machine slept: do not race to catch up
    std::this_thread::sleep_until(next);
  }
}

bool openPortAudio(Device& dev) {
  ensurePortAudio();
  auto& d = devices();
  if (dev.number < 1 || std::size_t(dev.number) > d.outputs.size()) return fail(kErrDevice, false);
  PaStreamParameters out{};
  out.device = d.outputs[std::size_t(dev.number - 1)];
  const PaDeviceInfo* info = Pa_GetDeviceInfo(out.device);
  dev.name = info && info->name ? info->name : "";
  // ALSA's "default" and "pulse" lead to the PulseAudio server where one runs: played to directly, the
  // blocks skip ALSA's plugin and its thread (a third of the CPU the program spent playing an MP3).
  if (nativePulseWanted() && (dev.name == "default" || dev.name == "pulse")) {
    std::string why;
    if ((dev.pulse = PulseOutput::open(state().bufferMs, outputBlockFrames(), why))) {
      log("\"" + dev.name + "\" plays to the sound server directly");
      return true;
    }
    log("\"" + dev.name + "\": no sound server to play to directly (" + why + "), through ALSA");
  }
  out.channelCount = 2;
  out.sampleFormat = paFloat32;
  out.suggestedLatency = std::max(0.01, state().bufferMs / 1000.0);
  if (Pa_OpenStream(&dev.stream, nullptr, &out, kSampleRate, paFramesPerBufferUnspecified, paNoFlag, nullptr,
                    nullptr) != paNoError) {
    dev.stream = nullptr;
    return fail(kErrInit, false);
  }
  if (Pa_StartStream(dev.stream) != paNoError) {
    Pa_CloseStream(dev.stream);
    dev.stream = nullptr;
    return fail(kErrStart, false);
  }
  raiseSoundClientThreads(dev);
  return true;
}

void closeDevice(std::unique_ptr<Device> dev) {
  {
    std::lock_guard lock(engineLock());  // a waiting clock sees it
    dev->stop = true;
  }
  devices().wake.notify_all();
  if (dev->pulse) dev->pulse->wake();  // a mixer waiting for the server's room
  if (dev->thread.joinable()) dev->thread.join();
  dev->pulse.reset();
  if (dev->stream) {
    Pa_StopStream(dev->stream);
    Pa_CloseStream(dev->stream);
  }
}

}  // namespace

void log(const std::string& line) {
  if (auto& h = logHandler()) h(line);
}

int setOpenMpThreads(int threads) {
  using Get = int (*)();
  using Set = void (*)(int);
  const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
  const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (!get || !set) return 1;
  const int before = get();
  set(threads);
  return before;
}

void wakeClocks() { devices().wake.notify_all(); }

int effectiveDevice(const Channel& ch) {
  auto& d = devices();
  const int wanted = ch.device == -1 ? (d.order.empty() ? 0 : d.order.front()) : ch.device;
  return d.open.count(wanted) ? wanted : 0;
}

}  // namespace detail

using namespace detail;

void setLogHandler(std::function<void(const std::string& line)> handler) {
  std::lock_guard lock(engineLock());
  logHandler() = std::move(handler);
  // FFmpeg's own errors (audio decoder and video engine alike) go to the same log.
  ffmpeg::SetFFmpegMessageSink([](const std::string& line) { detail::log("FFmpeg: " + line); });
}

bool init(int device, int freq, std::uint32_t flags) {
  if (device == -1) device = 1;
  if (device < 0 || freq <= 0) return fail(kErrIllegalParam, false);
  std::lock_guard lock(engineLock());
  auto& d = devices();
  if (d.open.count(device)) return fail(kErrAlready, false);
  auto dev = std::make_unique<Device>();
  dev->number = device;
  dev->manual = flags & kDeviceManual;
  dev->mono = flags & kDeviceMono;
  if (!dev->manual && device != 0 && !openPortAudio(*dev)) return false;
  Device* raw = dev.get();
  d.open[device] = std::move(dev);
  d.order.push_back(device);
  wakeClocks();  // streams never routed may move to it
  if (!raw->manual) {
    startSyncThread();
    raw->thread = std::thread(clockLoop, raw);
  }
  setError(kOk);
  return true;
}

bool freeDevice(int device) {
  std::unique_ptr<Device> dev;
  {
    std::lock_guard lock(engineLock());
    auto& d = devices();
    auto it = d.open.find(device);
    if (it == d.open.end()) return fail(kErrInit, false);
    dev = std::move(it->second);
    d.open.erase(it);
    d.order.erase(std::remove(d.order.begin(), d.order.end(), device), d.order.end());
  }
  wakeClocks();  // its streams play on the "no sound" clock now
  closeDevice(std::move(dev));  // never join a mixer while holding the lock it needs
  setError(kOk);
  return true;
}

bool freeAll() {
  std::vector<int> numbers;
  {
    std::lock_guard lock(engineLock());
    for (auto& [n, dev] : devices().open) numbers.push_back(n);
  }
  for (int n : numbers) freeDevice(n);
  stopSyncThread();
  {
    std::lock_guard lock(engineLock());
    auto& st = state();
    for (auto& [h, ch] : st.channels) {
      ch->freed = true;
      ch->activity = kStopped;
    }
    st.channels.clear();
    st.syncOwner.clear();
    st.fxOwner.clear();
    st.pending.clear();
  }
  stopReadAhead();  // after the streams went, and without the lock: no call waits for the reader
  setError(kOk);
  return true;
}

bool getDeviceInfo(int device, DeviceInfo& info) {
  std::lock_guard lock(engineLock());
  auto& d = devices();
  info = DeviceInfo{};
  if (device == 0) {
    info.name = "No sound";
  } else {
    ensurePortAudio();
    if (device < 0 || std::size_t(device) > d.outputs.size()) return fail(kErrDevice, false);
    const PaDeviceInfo* pa = Pa_GetDeviceInfo(d.outputs[std::size_t(device - 1)]);
    info.name = pa && pa->name ? pa->name : "";
    info.isDefault = device == 1;
  }
  info.isOpen = d.open.count(device) > 0;
  setError(kOk);
  return true;
}

bool getOutputReports(int device, OutputReports& reports) {
  std::lock_guard lock(engineLock());
  auto& d = devices();
  auto it = d.open.find(device);
  reports = OutputReports{};
  if (it == d.open.end()) return fail(kErrInit, false);
  reports.underruns = it->second->underruns;
  reports.lost = it->second->lost;
  setError(kOk);
  return true;
}

bool channelSetDevice(Handle channel, int device) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  if (device < 0) return fail(kErrDevice, false);
  // Kept even when the device is not open: the stream then plays on the "no sound" clock.
  ch->device = device;
  wakeClocks();
  if (!devices().open.count(device)) return fail(kErrInit, false);
  setError(kOk);
  return true;
}

int channelGetDevice(Handle channel) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1;
  setError(kOk);
  return effectiveDevice(*ch);
}

bool setConfig(Config option, int value) {
  std::lock_guard lock(engineLock());
  switch (option) {
    case Config::UpdatePeriodMs: state().updatePeriodMs = std::clamp(value, 5, 100); break;
    case Config::BufferMs: state().bufferMs = std::clamp(value, 10, 5000); break;
  }
  setError(kOk);
  return true;
}

int getConfig(Config option) {
  std::lock_guard lock(engineLock());
  return option == Config::UpdatePeriodMs ? state().updatePeriodMs : state().bufferMs;
}

std::int64_t renderDevice(int device, float* out, std::int64_t frames) {
  constexpr std::int64_t kBlock = 512;
  std::vector<float> block(kBlock * 2);
  std::int64_t done = 0;
  while (done < frames) {
    const std::int64_t n = std::min(kBlock, frames - done);
    {
      std::lock_guard lock(engineLock());
      auto& d = devices();
      auto it = d.open.find(device);
      if (it == d.open.end()) return fail(kErrInit, done);
      if (!it->second->manual) return fail(kErrNotAvailable, done);
      renderBlock(*it->second, block.data(), n);
    }
    if (out) std::copy(block.begin(), block.begin() + n * 2, out + done * 2);
    done += n;
    afterRender();  // the syncs of this block run before the next one is mixed
  }
  setError(kOk);
  return done;
}

}  // namespace zv::audio
