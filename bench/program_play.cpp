// The program playing 60 s of a karaoke MIDI with its lyrics on screen (offscreen, "no sound" device), in
// CPU seconds: the steady minute from the song's first sound (thread by thread) beside FluidSynth's own
// player paced in 50 ms blocks with one output pair and with sixteen; the start to the main window; the
// window thread's CPU per karaoke frame beside a bare window's frame of one small strip (what the event
// loop and Qt's paint pass cost at this load); the whole process beside FluidSynth's flat-out render and its
// paced player; and the program idle for 30 s after start-up, against the limit of 1% of a core.
// `bench_program_play --make-fixture <path>` writes the song (scripts/bench.sh does this once).
#include "bare_window_frames.h"
#include "bench_support.h"
#include "smf_writer.h"

#include <fluidsynth.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

constexpr const char* kSong = "karaoke-60s.mid";
constexpr const char* kGmBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// 60 s at 120 BPM: drums, bass, chords and a melody with a lyric on every beat, lines of eight.
void makeFixture(const std::string& path) {
  using zv::test::SmfTrack;
  constexpr std::uint32_t q = 480, bars = 30;
  SmfTrack conductor, drums, melody, band;
  conductor.tempo(0, 500000).timeSignature(0, 4, 2);
  const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  const char* names[4] = {"%C", "%Am", "%F", "%G"};
  for (int c : {1, 2, 3, 4}) band.program(0, c, 24 + c * 4);
  for (std::uint32_t bar = 0; bar < bars; ++bar) {
    const std::uint32_t t0 = bar * 4 * q;
    const auto& chord = chords[bar % 4];
    melody.meta(t0, 1, names[bar % 4]);
    for (int s = 0; s < 8; ++s) drums.note(t0 + std::uint32_t(s) * q / 2, q / 4, 9, s % 2 ? 38 : 36, 100);
    for (int b = 0; b < 4; ++b) {
      const std::uint32_t t = t0 + std::uint32_t(b) * q;
      band.note(t, q - 20, 1, chord[0] - 12, 100);
      for (int c : {2, 3, 4}) band.note(t, q - 10, c, chord[(b + c) % 3] + 12, 70);
      const bool lineStart = b == 0 && bar % 2 == 0;
      melody.meta(t, 5, std::string(lineStart ? "/" : "") + "la ").note(t, q - 40, 0, chord[b % 3] + 24, 90);
    }
  }
  zv::test::writeSmf(path, 1, int(q), {conductor, drums, melody, band});
}

// Runs `body` in a child process to its end; returns the CPU seconds the child used (user + system),
// negative when it failed (its result is its exit status).
double cpuSecondsOfChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return zv::bench::cpuSeconds(usage);
}

// Runs a program to its end; returns the CPU seconds it used, negative on failure.
double cpuSecondsOf(std::vector<std::string> args, const std::vector<std::string>& env) {
  return cpuSecondsOfChild([&] {
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execvp(argv[0], argv.data());
    return 127;
  });
}

// FluidSynth alone playing `song` with `bank` as a player must: its own MIDI player, the synth set up as
// the program sets it (polyphony 256, one core) with `pairs` output pairs (16: one per channel, as the
// program's synth; 1: what a plain player renders), 50 ms blocks (the program's block at the default device
// buffer) each rendered when the one before has been heard. When `minuteCpu` is open, the CPU seconds of
// the playing alone (the bank loaded, from the first block to the last) are written to it as a double.
// Returns an exit status.
int playPacedWithFluidSynth(const std::string& bank, const std::string& song, int pairs, int minuteCpu = -1) {
  constexpr int kRate = 44100, kBlock = kRate / 20, kSeconds = 60;
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.audio-groups", pairs);
  fluid_settings_setint(settings, "synth.audio-channels", pairs);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", 256);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, bank.c_str(), 1) == FLUID_FAILED) return 1;
  fluid_player_t* player = new_fluid_player(synth);
  if (fluid_player_add(player, song.c_str()) != FLUID_OK || fluid_player_play(player) != FLUID_OK) return 1;
  std::vector<float> buffers(std::size_t(2 * pairs + 2) * kBlock);
  std::vector<float*> dry(std::size_t(2 * pairs));
  for (int k = 0; k < 2 * pairs; ++k) dry[std::size_t(k)] = buffers.data() + std::size_t(k) * kBlock;
  float* const fxL = buffers.data() + std::size_t(2 * pairs) * kBlock;
  float* fx[4] = {fxL, fxL + kBlock, fxL, fxL + kBlock};  // reverb and chorus returns share one pair
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  auto due = std::chrono::steady_clock::now();
  for (int played = 0; played < kSeconds * kRate; played += kBlock) {
    std::fill(buffers.begin(), buffers.end(), 0.0f);
    fluid_synth_process(synth, kBlock, 4, fx, 2 * pairs, dry.data());
    due += std::chrono::microseconds(std::int64_t(kBlock) * 1000000 / kRate);
    std::this_thread::sleep_until(due);
  }
  getrusage(RUSAGE_SELF, &after);
  const double used = zv::bench::cpuSeconds(after) - zv::bench::cpuSeconds(before);
  if (minuteCpu >= 0 && write(minuteCpu, &used, sizeof used) != sizeof used) return 1;
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return 0;
}

// The CPU seconds (user + system) in a /proc stat file, negative when it cannot be read; `name` gets the
// command name.
double cpuSecondsInStat(const std::string& path, std::string* name = nullptr) {
  std::ifstream stat(path);
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t open = text.find('('), close = text.rfind(')');  // the command name may hold blanks
  if (open == std::string::npos || close == std::string::npos || close < open) return -1;
  if (name) *name = text.substr(open + 1, close - open - 1);
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double user = 0, system = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {  // fields 14 and 15: user and system time in ticks
    if (k == 14) user = std::stod(field);
    if (k == 15) system = std::stod(field);
  }
  return (user + system) / double(sysconf(_SC_CLK_TCK));
}

// The CPU seconds a running process has used so far (all its threads, ended ones too), negative when it
// is gone.
double cpuSecondsSoFar(pid_t pid) { return cpuSecondsInStat("/proc/" + std::to_string(pid) + "/stat"); }

// Each living thread of a process: its name and CPU seconds so far, by thread id.
struct ThreadCpu {
  std::string name;
  double seconds = 0;
};
std::map<long, ThreadCpu> threadCpu(pid_t pid) {
  std::map<long, ThreadCpu> threads;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    ThreadCpu t;
    t.seconds = cpuSecondsInStat(entry.path() / "stat", &t.name);
    if (t.seconds >= 0) threads[std::stol(entry.path().filename().string())] = t;
  }
  return threads;
}

std::string programPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zonvale").string();
}

// The program started with some environment and arguments, its standard output read line by line.
class WatchedProgram {
public:
  WatchedProgram(const std::string& program, std::vector<std::string> args, std::vector<std::string> env) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      for (auto& e : env) putenv(e.data());
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(out[1], STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      close(out[0]);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~WatchedProgram() {
    if (out_ >= 0) close(out_);
  }
  pid_t pid() const { return pid_; }

  // The next line it prints (without its end), or false once its output has ended.
  bool nextLine(std::string& line) {
    for (;;) {
      if (const std::size_t end = text_.find('\n'); end != std::string::npos) {
        line = text_.substr(0, end);
        text_.erase(0, end + 1);
        return true;
      }
      char buffer[256];
      const ssize_t n = out_ >= 0 ? read(out_, buffer, sizeof buffer) : -1;
      if (n <= 0) return false;
      text_.append(buffer, std::size_t(n));
    }
  }

  // Waits for its end; true when it exited cleanly.
  bool finished() {
    std::string rest;
    while (nextLine(rest)) {
    }
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
};

// Starts the program with no song, waits for its main window, then returns the CPU seconds it uses in the
// next `seconds` s (start-up and exit not counted); negative on failure.
double idleCpuSeconds(const std::string& program, const std::string& home, int seconds) {
  WatchedProgram run(program, {},
                     {"QT_QPA_PLATFORM=offscreen", "ZONVALE_REPORT_SHOWN=1",
                      "ZONVALE_EXIT_AFTER_MS=" + std::to_string(seconds * 1000 + 2000), "HOME=" + home});
  double used = -1;
  std::string line;
  while (run.nextLine(line) && line != "shown") {
  }
  if (line == "shown") {
    const double before = cpuSecondsSoFar(run.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = cpuSecondsSoFar(run.pid());
    if (before >= 0 && after >= 0) used = after - before;
  }
  return run.finished() ? used : -1;
}

// One run of the program playing the song with its lyrics on screen, watched from outside through its
// report lines: the process's and each thread's CPU from process start to the main window shown and over
// the minute from the song's first sound, with the karaoke rows' paint passes in that minute.
struct PlayWatch {
  bool ok = false;
  double startCpu = -1, minuteCpu = -1;
  long frames = 0;
  pid_t pid = 0;
  std::map<long, ThreadCpu> atShown, before, after;

  // A thread's CPU over the minute (one that started in it counts from zero).
  double threadSeconds(long tid) const {
    const auto a = after.find(tid), b = before.find(tid);
    if (a == after.end()) return 0;
    return a->second.seconds - (b == before.end() ? 0.0 : b->second.seconds);
  }
};

PlayWatch watchProgramPlay(const std::string& program, const std::string& song, const std::string& home) {
  PlayWatch watch;
  WatchedProgram run(program, {song},
                     {"QT_QPA_PLATFORM=offscreen", "ZONVALE_REPORT_SHOWN=1", "ZONVALE_REPORT_PLAY=1",
                      "ZONVALE_EXIT_AFTER_MS=66000", "HOME=" + home});
  watch.pid = run.pid();
  double soundCpu = -1;
  std::string line;
  while (run.nextLine(line)) {
    const double now = cpuSecondsSoFar(run.pid());
    if (line == "shown") {
      watch.startCpu = now;
      watch.atShown = threadCpu(run.pid());
    } else if (line == "sound") {
      watch.before = threadCpu(run.pid());
      soundCpu = now;
    } else if (line.rfind("minute ", 0) == 0) {
      watch.after = threadCpu(run.pid());
      watch.minuteCpu = now - soundCpu;
      watch.frames = std::stol(line.substr(7));
      watch.ok = watch.startCpu >= 0 && soundCpu >= 0 && now >= 0;
    }
  }
  watch.ok = run.finished() && watch.ok;
  return watch;
}

// Prints each thread's share of `total` CPU seconds (`secondsOf` a thread of `threads`), and the rest.
void printThreads(const char* title, const PlayWatch& watch, const std::map<long, ThreadCpu>& threads, double total,
                  const std::function<double(long)>& secondsOf) {
  std::printf("%s (tid name):\n", title);
  double counted = 0;
  for (const auto& [tid, thread] : threads) {
    const double seconds = secondsOf(tid);
    counted += seconds;
    if (seconds >= 0.005)
      std::printf("  %7ld %-16s %6.3f%s\n", tid, thread.name.c_str(), seconds, tid == watch.pid ? "  (window)" : "");
  }
  std::printf("  %-24s %6.3f\n", "threads ended or small", total - counted);
}

// The one watched run the start, the steady minute and the frame are read from.
const PlayWatch* playWatch(benchmark::State& state) {
  static PlayWatch watch;
  static bool ran = false;
  if (!ran) {
    ran = true;
    const std::string song = zv::bench::fixture(state, kSong);
    if (song.empty()) return nullptr;
    const std::string home = std::filesystem::temp_directory_path() / ("zv-bench-play-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    watch = watchProgramPlay(programPath(), song, home);
    std::filesystem::remove_all(home);
  }
  if (!watch.ok) state.SkipWithError("the program did not play the song through its minute and stop cleanly");
  return watch.ok ? &watch : nullptr;
}

void BM_ProgramPlays60s(benchmark::State& state) {
  const std::string song = zv::bench::fixture(state, kSong);
  if (song.empty()) return;
  const std::string home = std::filesystem::temp_directory_path() / ("zv-bench-home-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const double cpu = cpuSecondsOf({programPath(), song},
                                    {"QT_QPA_PLATFORM=offscreen", "ZONVALE_EXIT_AFTER_MS=60000", "HOME=" + home});
    if (cpu < 0) {
      state.SkipWithError("the program did not run to its end");
      break;
    }
    state.SetIterationTime(cpu);
  }
  std::filesystem::remove_all(home);
}

void BM_FluidSynthRenders60s(benchmark::State& state) {
  const std::string song = zv::bench::fixture(state, kSong);
  if (song.empty()) return;
  const std::string out = std::filesystem::temp_directory_path() / "zv-bench-fluidsynth.wav";
  for (auto _ : state) {
    const double cpu = cpuSecondsOf({"fluidsynth", "-ni", "-F", out, kGmBank, song}, {});
    if (cpu < 0) {
      state.SkipWithError("fluidsynth failed");
      break;
    }
    state.SetIterationTime(cpu);
  }
  std::filesystem::remove(out);
}

// FluidSynth's paced player with `pairs` output pairs, run once: its whole process's CPU (bank loading
// and exit included) and its CPU over the minute of playing alone; negative when it failed.
struct PacedRun {
  double whole = -1, minute = -1;
};
PacedRun pacedRun(benchmark::State& state, int pairs) {
  static std::map<int, PacedRun> runs;
  if (auto it = runs.find(pairs); it != runs.end()) return it->second;
  PacedRun run;
  const std::string song = zv::bench::fixture(state, kSong);
  int minute[2];
  if (song.empty() || pipe(minute) != 0) return run;
  run.whole = cpuSecondsOfChild([&] {
    close(minute[0]);
    return playPacedWithFluidSynth(kGmBank, song, pairs, minute[1]);
  });
  close(minute[1]);
  if (read(minute[0], &run.minute, sizeof run.minute) != sizeof run.minute) run.minute = -1;
  close(minute[0]);
  return runs[pairs] = run;
}

void timePaced(benchmark::State& state, int pairs, bool whole) {
  for (auto _ : state) {
    const PacedRun run = pacedRun(state, pairs);
    const double cpu = whole ? run.whole : run.minute;
    if (cpu < 0 || run.minute < 0) {
      state.SkipWithError("fluidsynth could not play the song");
      break;
    }
    state.SetIterationTime(cpu);
  }
}

void BM_FluidSynthPlays60sPaced(benchmark::State& state) { timePaced(state, 16, true); }
void BM_FluidSynthPlaysMinute16Pairs(benchmark::State& state) { timePaced(state, 16, false); }
void BM_FluidSynthPlaysMinuteOnePair(benchmark::State& state) { timePaced(state, 1, false); }

// Process start to the main window shown, with the song given on the command line: every thread's CPU
// until then, the banks' worker included; the song's own load starts after the show and is not counted.
void BM_ProgramStart(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    if (!watch) break;
    state.SetIterationTime(watch->startCpu);
    printThreads("the start, CPU s by thread at the window shown", *watch, watch->atShown, watch->startCpu,
                 [&](long tid) { return watch->atShown.at(tid).seconds; });
  }
}

// The minute from the song's first sound; prints where it went, thread by thread.
void BM_ProgramSteadyMinute(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    if (!watch) break;
    state.SetIterationTime(watch->minuteCpu);
    printThreads("the steady minute, CPU s by thread", *watch, watch->after, watch->minuteCpu,
                 [&](long tid) { return watch->threadSeconds(tid); });
  }
}

// The window thread's CPU per karaoke frame painted in the steady minute.
void BM_ProgramFrame(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    if (!watch || watch->frames <= 0) {
      state.SkipWithError("no frame painted");
      break;
    }
    state.SetIterationTime(watch->threadSeconds(watch->pid) / double(watch->frames));
    state.counters["frames"] = double(watch->frames);
  }
}

// The reference for the frame: a bare window's frame of one small strip, in a process of its own.
void BM_BareWindowFrame(benchmark::State& state) {
  for (auto _ : state) {
    int out[2];
    double micros = -1;
    if (pipe(out) != 0) break;
    const double cpu = cpuSecondsOfChild([&] {
      close(out[0]);
      const double m = zv::bench::BareWindowFrameMicros(20);
      return m > 0 && write(out[1], &m, sizeof m) == sizeof m ? 0 : 1;
    });
    close(out[1]);
    if (cpu < 0 || read(out[0], &micros, sizeof micros) != sizeof micros || micros <= 0) {
      close(out[0]);
      state.SkipWithError("the bare window painted no frame");
      break;
    }
    close(out[0]);
    state.SetIterationTime(micros * 1e-6);
  }
}

void BM_ProgramIdle30s(benchmark::State& state) {
  const std::string home = std::filesystem::temp_directory_path() / ("zv-bench-idle-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const double cpu = idleCpuSeconds(programPath(), home, 30);
    if (cpu < 0) {
      state.SkipWithError("the program did not start and stop cleanly");
      break;
    }
    state.SetIterationTime(cpu);
  }
  std::filesystem::remove_all(home);
}

BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramSteadyMinute)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_BareWindowFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPlaysMinuteOnePair)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPlaysMinute16Pairs)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPlays60sPaced)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramPlays60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthRenders60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ProgramIdle30s)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (zv::bench::madeFixture(argc, argv, makeFixture)) return 0;
  // Goals: the steady minute within 1.3 times FluidSynth's own player paced with one output pair (the
  // 16-pair player beside it for comparison); the start at most 0.8 CPU s; the window thread at most 150 µs
  // a painted frame (the bare window's frame beside it, no goal); idle, at most 1% of a core (0.3 CPU seconds in 30 s). The whole process against
  // FluidSynth's flat-out render and its paced player (start-up included) as before, for comparison.
  return zv::bench::runWithSummary(
      argc, argv,
      {{"steady minute vs fluidsynth 1 pair", "BM_ProgramSteadyMinute", "BM_FluidSynthPlaysMinuteOnePair", 1.0 / 1.3},
       {"... vs fluidsynth 16 pairs", "BM_ProgramSteadyMinute", "BM_FluidSynthPlaysMinute16Pairs", 1.0 / 1.3},
       {"whole 60 s vs fluidsynth (CPU)", "BM_ProgramPlays60s", "BM_FluidSynthRenders60s", 1.0 / 1.5},
       {"... vs fluidsynth paced 16 pairs", "BM_ProgramPlays60s", "BM_FluidSynthPlays60sPaced", 1.0 / 1.5},
       {"frame vs a bare window's frame", "BM_ProgramFrame", "BM_BareWindowFrame", 0.0}},
      {{"start to main window (CPU)", "BM_ProgramStart", 0.8},
       {"window thread per frame (CPU)", "BM_ProgramFrame", 150e-6},
       {"program idle 30 s (CPU)", "BM_ProgramIdle30s", 0.3}});
}
