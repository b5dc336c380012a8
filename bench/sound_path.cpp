// The real sound path, on a private sound server's null sink (the engine's own client of the server; with
// ZONVALE_PULSE_OVER_ALSA=1 PortAudio -> ALSA -> pulse plugin):
// - start latency: from a song's start to its first sound at the sink, MP3, WAV and MIDI, median and worst
//   of 20, against a bare PortAudio stream with the same buffer (the server's own latency), limit +50 ms;
// - gaps under load: songs chained for --minutes (default 10) while every core the program may use is kept
//   busy by another process at normal priority; output underruns (the device's reports and silent
//   stretches in the monitor's recording) must be zero;
// - the device buffer: the smallest MAIN_BUFFER of --buffers (default 100,60,40,30,20) that stays without
//   a gap for --sweep-minutes (default the same), against the default of 100 ms.
// - wake-ups under load: how late a thread sleeping 5 ms wakes, at normal priority, at raised nice values
//   and in the real-time class (--wake-seconds, default 30 each; 0 leaves it out).
// --as-user runs it all with a plain account's rights to raise priorities;
// --load-session puts the load in a session of its own.
// Not part of CI: it takes the machine for a quarter of an hour.
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "platform/audio/output_reports.h"
#include "smf_writer.h"
#include "sound_server.h"
#include "test_support.h"

#include <portaudio.h>

#include <linux/capability.h>
#include <sched.h>
#include <time.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zv::test::SoundServer;
namespace audio = zv::audio;

constexpr int kStarts = 20;
constexpr double kLimitOverServerMs = 50.0;
constexpr float kSound = 0.003f;    // -50 dB: the first sound
constexpr float kSilent = 1e-4f;    // below this, a sample is silence
constexpr int kGapFrames = 44100 * 4 / 1000;  // a silent stretch of 4 ms inside the playing bed is a gap

// Follows the monitor's recording as the recorder writes it.
class Tail {
public:
  explicit Tail(std::string path) : path_(std::move(path)) {}
  // Reads what came since the last call; true when any of it is at least `level`.
  bool loudSinceLast(float level) {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(std::streamoff(offset_));
    std::vector<float> v(1 << 16);
    bool loud = false;
    while (in.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size() * sizeof(float))) || in.gcount() > 0) {
      const auto n = std::size_t(in.gcount()) / sizeof(float);
      offset_ += n * sizeof(float);
      for (std::size_t i = 0; i < n; ++i) loud = loud || std::fabs(v[i]) >= level;
      in.clear();
      if (n < v.size()) break;
    }
    return loud;
  }
  // Waits for sound; the time it was seen, or none after `limit`.
  std::optional<Clock::time_point> waitForSound(std::chrono::milliseconds limit = 5s) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      if (loudSinceLast(kSound)) return Clock::now();
      std::this_thread::sleep_for(500us);
    }
    return std::nullopt;
  }
  // Waits until 300 ms in a row came without sound.
  void waitForSilence() {
    auto quietSince = Clock::now();
    const auto until = Clock::now() + 10s;
    while (Clock::now() - quietSince < 300ms && Clock::now() < until) {
      if (loudSinceLast(kSound)) quietSince = Clock::now();
      std::this_thread::sleep_for(5ms);
    }
  }

private:
  std::string path_;
  std::size_t offset_ = 0;
};

struct Figures {
  double median = 0, worst = 0;
  int missed = 0;
};

Figures figures(std::vector<double> ms, int missed) {
  Figures f;
  f.missed = missed;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  f.median = ms[ms.size() / 2];
  f.worst = ms.back();
  return f;
}

// `kStarts` starts of `start` (which returns what to end afterwards), each from silence.
Figures timeStarts(Tail& tail, const std::function<std::function<void()>()>& start) {
  std::vector<double> ms;
  int missed = 0;
  for (int i = 0; i < kStarts; ++i) {
    tail.waitForSilence();
    std::this_thread::sleep_for(std::chrono::milliseconds(7 * i % 50));  // any phase of the output's blocks
    tail.loudSinceLast(kSound);
    const auto t0 = Clock::now();
    const auto finish = start();
    const auto heard = tail.waitForSound();
    if (heard) {
      ms.push_back(std::chrono::duration<double, std::milli>(*heard - t0).count());
    } else {
      ++missed;
    }
    finish();
  }
  return figures(ms, missed);
}

// A bare PortAudio stream writing small blocks of silence or tone: the sound server's own latency.
Figures referenceStarts(Tail& tail, int bufferMs) {
  if (Pa_Initialize() != paNoError) return figures({}, kStarts);
  PaStreamParameters out{};
  out.device = Pa_GetDefaultOutputDevice();
  out.channelCount = 2;
  out.sampleFormat = paFloat32;
  out.suggestedLatency = bufferMs / 1000.0;
  PaStream* stream = nullptr;
  if (out.device == paNoDevice ||
      Pa_OpenStream(&stream, nullptr, &out, 44100, paFramesPerBufferUnspecified, paNoFlag, nullptr, nullptr) != paNoError) {
    Pa_Terminate();
    return figures({}, kStarts);
  }
  Pa_StartStream(stream);
  std::atomic<bool> tone{false}, stop{false};
  std::thread writer([&] {
    std::vector<float> block(256 * 2);
    double phase = 0;
    while (!stop) {
      for (std::size_t i = 0; i < 256; ++i) {
        const float v = tone ? float(0.3 * std::sin(phase)) : 0.0f;
        phase += 2 * M_PI * 440 / 44100;
        block[i * 2] = block[i * 2 + 1] = v;
      }
      Pa_WriteStream(stream, block.data(), 256);
    }
  });
  const auto toneOn = [&] {
    tone = true;
    return [&] { tone = false; };
  };
  toneOn();  // the first sound through a fresh stream is not timed
  tail.waitForSound();
  tone = false;
  const Figures f = timeStarts(tail, toneOn);
  stop = true;
  writer.join();
  Pa_StopStream(stream);
  Pa_CloseStream(stream);
  Pa_Terminate();
  return f;
}

// The songs: MP3 and WAV of a gliding tone, a MIDI song of held organ chords; `seconds` long each,
// sound from their first frame.
struct Songs {
  std::string mp3, wav, midi;
};

Songs makeSongs(const zv::test::TempDir& dir, int seconds) {
  Songs s{dir.file("song.mp3"), dir.file("song.wav"), dir.file("song.mid")};
  const std::string len = std::to_string(seconds);
  zv::test::runTool("sox -n -r 44100 -c 2 -b 16 '" + s.wav + "' synth " + len + " sine 300-900 gain -6");
  zv::test::runTool("lame --quiet -b 192 '" + s.wav + "' '" + s.mp3 + "'");
  zv::test::SmfTrack track;
  track.tempo(0, 500000).program(0, 0, 19);
  const std::uint32_t bar = 4 * 480;
  for (std::uint32_t t = 0, k = 0; t < std::uint32_t(seconds) * 960; t += bar, ++k)
    for (int key : {48, 52, 55, 60}) track.note(t, bar, 0, key + int(k % 5), 90);
  zv::test::writeSmf(s.midi, 0, 480, {track});
  return s;
}

// A song started the way the player starts one: a file as a decode stream under a tempo stream, a MIDI
// file as a MIDI stream; the handle that plays.
audio::Handle startSong(const std::string& path) {
  audio::Handle h = 0;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".mid") == 0) {
    h = audio::midiStreamCreateFile(path, 0);
  } else if (const audio::Handle source = audio::streamCreateFile(path, audio::kStreamDecode)) {
    h = audio::tempoCreate(source, audio::kFxFreeSource);
  }
  if (h) audio::channelPlay(h, false);
  return h;
}

// --load-session: the load runs in a session of its own, as a build started from a terminal does. Where
// the kernel groups each session's tasks (autogroups) it shares the CPU between the sessions first;
// without it the load shares the program's own session, the harder case.
bool loadInOwnSession = false;

// Another process keeping every core of ours busy at normal priority; ended by `stopLoad`.
pid_t startLoad() {
  cpu_set_t cpus;
  sched_getaffinity(0, sizeof cpus, &cpus);
  const int n = std::max(1, CPU_COUNT(&cpus));
  const pid_t pid = fork();
  if (pid == 0) {
    if (!loadInOwnSession || setsid() < 0) setpgid(0, 0);  // one group, ended at once
    for (int i = 1; i < n; ++i)
      if (fork() == 0) break;
    volatile unsigned long spin = 0;
    for (;;) spin = spin + 1;
  }
  return pid;
}

void stopLoad(pid_t pid) {
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// How late a thread that sleeps 5 ms at a time wakes while `startLoad` runs, as a policy and nice value
// give it (`level`: the nice value, or the real-time priority): what a feeding thread of the output can
// count on here.
struct Lateness {
  double median = 0, rare = 0, worst = 0;  // ms; `rare` is the 99.9th percentile
  bool granted = false;                    // the system gave the thread that policy or nice value
};

Lateness wakeLateness(int policy, int level, double seconds) {
  Lateness l;
  std::vector<double> late;
  std::thread probe([&] {
    if (policy == SCHED_OTHER) {
      l.granted = setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), level) == 0;
    } else {
      sched_param param{};
      param.sched_priority = level;
      l.granted = pthread_setschedparam(pthread_self(), policy, &param) == 0;
    }
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    const long periods = long(seconds * 200);
    late.reserve(std::size_t(periods));
    for (long i = 0; i < periods; ++i) {
      due.tv_nsec += 5000000;
      if (due.tv_nsec >= 1000000000) {
        due.tv_nsec -= 1000000000;
        ++due.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      late.push_back(double(now.tv_sec - due.tv_sec) * 1e3 + double(now.tv_nsec - due.tv_nsec) / 1e6);
    }
  });
  probe.join();
  if (late.empty()) return l;
  std::sort(late.begin(), late.end());
  l.median = late[late.size() / 2];
  l.rare = late[std::min(late.size() - 1, late.size() * 999 / 1000)];
  l.worst = late.back();
  return l;
}

// Silent stretches inside the playing bed of a recording file, from the bed's first sound to its last.
std::vector<std::pair<double, double>> silentStretches(const std::string& path, std::size_t fromByte) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(std::streamoff(fromByte));
  std::vector<float> v(1 << 16);
  bool started = false;
  long run = 0, frame = 0, bedStart = 0;
  std::vector<std::pair<double, double>> gaps;  // where (s into the bed) and how long (ms)
  while (in.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size() * sizeof(float))) || in.gcount() > 0) {
    const auto n = std::size_t(in.gcount()) / sizeof(float) / 2;
    for (std::size_t i = 0; i < n; ++i, ++frame) {
      const bool quiet = std::fabs(v[i * 2]) < kSilent && std::fabs(v[i * 2 + 1]) < kSilent;
      if (!quiet) {
        if (started && run >= kGapFrames) gaps.emplace_back(double(frame - run - bedStart) / 44100, run / 44.1);
        if (!started) bedStart = frame;
        started = true;
        run = 0;
      } else if (started) {
        ++run;
      }
    }
    in.clear();
    if (n * 2 < v.size()) break;
  }
  return gaps;  // the stretch after the bed's last sound is its end, not a gap
}

std::size_t fileSize(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
}

struct LoadRun {
  long underruns = 0;  // the device's own reports
  std::vector<std::pair<double, double>> gaps;  // silent stretches in the recording: where (s), how long (ms)
  int songs = 0;
  bool ok() const { return underruns == 0 && gaps.empty() && songs > 0; }
};

// Songs chained for `minutes` over a quiet looping bed, on the default output opened with `bufferMs`,
// while another process loads every core.
LoadRun chainUnderLoad(SoundServer& server, const Songs& songs, const std::string& bed, int bufferMs, double minutes) {
  LoadRun r;
  audio::freeAll();
  audio::setConfig(audio::Config::BufferMs, bufferMs);
  audio::setConfig(audio::Config::UpdatePeriodMs, 10);
  const pid_t load = startLoad();  // forked before the engine's threads run again
  if (!audio::init(1)) {
    stopLoad(load);
    return r;
  }
  const std::size_t from = fileSize(server.recordingPath());
  const audio::Handle bedStream = audio::streamCreateFile(bed, audio::kSampleLoop);
  audio::channelSetAttribute(bedStream, audio::Attrib::Volume, 0.2f);
  audio::channelPlay(bedStream, false);
  const std::string list[] = {songs.mp3, songs.midi, songs.wav};
  const auto until = Clock::now() + std::chrono::milliseconds(long(minutes * 60000));
  audio::Handle song = 0;
  while (Clock::now() < until) {
    if (!song || audio::channelIsActive(song) == audio::kStopped) {
      if (song) audio::streamFree(song);
      song = startSong(list[r.songs++ % 3]);
    }
    std::this_thread::sleep_for(5ms);
  }
  audio::OutputReports reports;
  audio::getOutputReports(1, reports);
  r.underruns = long(reports.underruns);
  stopLoad(load);
  audio::freeAll();
  std::this_thread::sleep_for(500ms);  // the end of the bed reaches the recording
  r.gaps = silentStretches(server.recordingPath(), from);
  return r;
}

// As a plain account runs the program: without the right to raise a thread's priority (root keeps it
// through CAP_SYS_NICE), and with no real-time or lower nice values allowed by its limits. The calling
// thread's rights only: call it before the engine starts its threads, which inherit them.
bool dropPriorityRights() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const unsigned bit = 1u << (CAP_SYS_NICE % 32);
  data[CAP_SYS_NICE / 32].effective &= ~bit;
  data[CAP_SYS_NICE / 32].permitted &= ~bit;
  data[CAP_SYS_NICE / 32].inheritable &= ~bit;
  const rlimit none{0, 0};
  return syscall(SYS_capset, &header, data) == 0 && setrlimit(RLIMIT_NICE, &none) == 0 && setrlimit(RLIMIT_RTPRIO, &none) == 0;
}

double argument(int argc, char** argv, const std::string& name, double fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (name == argv[i]) return std::atof(argv[i + 1]);
  return fallback;
}

bool hasFlag(int argc, char** argv, const std::string& name) {
  for (int i = 1; i < argc; ++i)
    if (name == argv[i]) return true;
  return false;
}

std::vector<int> buffersArgument(int argc, char** argv) {
  std::string text = "100,60,40,30,20";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string("--buffers") == argv[i]) text = argv[i + 1];
  std::vector<int> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) out.push_back(std::atoi(item.c_str()));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes: the runs take minutes
  const double minutes = argument(argc, argv, "--minutes", 10);
  const double sweepMinutes = argument(argc, argv, "--sweep-minutes", minutes);
  const std::vector<int> buffers = buffersArgument(argc, argv);
  constexpr int kDefaultBuffer = 100;

  zv::test::TempDir dir;
  const Songs shortSongs = makeSongs(dir, 20);
  const std::string bed = dir.file("bed.wav");
  zv::test::writeWav16(bed, zv::test::sine16(225.0, 0.5, 44100, 44100, 2), 44100, 2);  // whole cycles: a seamless loop
  SoundServer server;
  if (!server.start() || !server.startRecording()) {
    std::printf("sound_path: skipped: %s\n", server.why().c_str());
    return 0;
  }
  audio::setLogHandler([](const std::string& line) {  // what priority the output's threads got
    if (line.find(" runs ") != std::string::npos) std::printf("  (%s)\n", line.c_str());
  });
  const audio::Handle font = audio::midiFontInit(zv::test::testSoundFont(), 0);
  audio::midiStreamSetFonts(0, {{font, -1, 0}});
  Tail tail(server.recordingPath());

  // --as-user: the rights of a plain account. The server started above keeps its own, as a user's server
  // gets them from the system.
  if (hasFlag(argc, argv, "--as-user")) {
    if (!dropPriorityRights()) {
      std::printf("sound_path: cannot drop the rights to raise priorities\n");
      return 1;
    }
    std::printf("as a plain account: no real-time class, no lower nice value\n");
  }
  loadInOwnSession = hasFlag(argc, argv, "--load-session");
  if (loadInOwnSession) std::printf("the load runs in a session of its own\n");
  const double wakeSeconds = argument(argc, argv, "--wake-seconds", 30);
  if (wakeSeconds > 0) {
    std::printf("wake-ups under load (a 5 ms sleep, %.0f s each, every core busy): how late\n", wakeSeconds);
    const pid_t load = startLoad();  // before any engine thread runs
    struct Kind {
      const char* label;
      int policy, level;
    };
    for (const Kind& k : {Kind{"normal priority (nice 0)", SCHED_OTHER, 0}, Kind{"nice -11 (the server's main thread)", SCHED_OTHER, -11},
                          Kind{"nice -20", SCHED_OTHER, -20}, Kind{"real-time (SCHED_FIFO 4, the mixer's)", SCHED_FIFO, 4}}) {
      const Lateness l = wakeLateness(k.policy, k.level, wakeSeconds);
      std::printf("  %-42s median %6.2f ms, 99.9%% %7.2f ms, worst %7.2f ms%s\n", k.label, l.median, l.rare, l.worst,
                  l.granted ? "" : " (not granted: measured at normal priority)");
    }
    stopLoad(load);
  }

  const bool latency = !hasFlag(argc, argv, "--no-latency");
  if (latency) std::printf("start latency (%d starts each, MAIN_BUFFER %d ms)\n", kStarts, kDefaultBuffer);
  const Figures reference = latency ? referenceStarts(tail, kDefaultBuffer) : Figures{};
  if (latency) std::printf("  %-42s median %6.1f ms, worst %6.1f ms, missed %d\n", "the server's own (bare PortAudio stream)",
              reference.median, reference.worst, reference.missed);
  audio::setConfig(audio::Config::BufferMs, kDefaultBuffer);
  audio::setConfig(audio::Config::UpdatePeriodMs, 10);
  audio::init(1);
  audio::init(0);
  double serverLatency = -1;
  std::vector<std::pair<std::string, Figures>> starts;
  for (const auto& [label, path] : {std::pair<std::string, std::string>{"MP3", shortSongs.mp3}, {"WAV", shortSongs.wav},
                                    {"MIDI", shortSongs.midi}}) {
    if (!latency) break;
    const Figures f = timeStarts(tail, [&, path = path] {
      const audio::Handle h = startSong(path);
      return [h, &serverLatency, &server] {
        serverLatency = std::max(serverLatency, server.playbackLatencyMs());
        audio::streamFree(h);
      };
    });
    starts.emplace_back(label, f);
    std::printf("  %-42s median %6.1f ms, worst %6.1f ms, missed %d\n", ("the program, " + label).c_str(), f.median,
                f.worst, f.missed);
  }
  std::printf("  (the server reports %.1f ms of latency for the program's stream)\n", serverLatency);

  std::printf("gaps under load (%.1f min, every core busy)\n", minutes);
  const LoadRun load = chainUnderLoad(server, shortSongs, bed, kDefaultBuffer, minutes);
  std::printf("  %d songs, %ld underruns reported, %zu silent stretches\n", load.songs, load.underruns, load.gaps.size());
  for (const auto& [at, ms] : load.gaps) std::printf("    silent %.1f ms at %.2f s\n", ms, at);

  std::printf("device buffer sweep (%.1f min each under load)\n", sweepMinutes);
  int smallest = -1;
  for (int b : buffers) {
    const LoadRun r = b == kDefaultBuffer && sweepMinutes == minutes ? load
                                                                      : chainUnderLoad(server, shortSongs, bed, b, sweepMinutes);
    std::printf("  MAIN_BUFFER %4d ms: %d songs, %ld underruns, %zu silent stretches\n", b, r.songs, r.underruns, r.gaps.size());
    if (!r.ok()) break;  // smaller buffers only do worse
    smallest = b;
  }
  audio::freeAll();
  audio::midiFontFree(font);
  server.stopRecording();
  server.stop();

  std::printf("\nsummary\n");
  // The server's own latency is the bare stream's median; the program's median and worst are held to it.
  for (const auto& [label, f] : starts) {
    const double median = f.median - reference.median, worst = f.worst - reference.median;
    std::printf("  %-34s median %+6.1f ms, worst %+6.1f ms over the server's own (limit %+.0f ms) %s\n",
                ("start to first sound, " + label).c_str(), median, worst, kLimitOverServerMs,
                f.missed == 0 && reference.missed == 0 && worst <= kLimitOverServerMs ? "ok" : "OVER LIMIT");
  }
  std::printf("  %-34s %ld reported + %zu silent (limit 0) %s\n", "underruns under load", load.underruns, load.gaps.size(),
              load.ok() ? "ok" : "OVER LIMIT");
  if (smallest > 0) {
    std::printf("  %-34s %d ms, %.2fx the default's %d ms\n", "smallest buffer without a gap", smallest,
                double(smallest) / kDefaultBuffer, kDefaultBuffer);
  } else {
    std::printf("  %-34s none of those tried\n", "smallest buffer without a gap");
  }
  return 0;
}
