// The whole program playing 60 s of a karaoke MIDI with its lyrics on screen (offscreen, "no sound"
// device), in CPU seconds, beside FluidSynth alone rendering the same 60 s with the same bank, flat out
// and paced in real time as a player must; and the program idle for 30 s after start-up, against the
// limit of 1% of a core.
// `bench_program_play --make-fixture <path>` writes the song (scripts/bench.sh does this once).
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
// the program sets it (16 channel pairs, polyphony 256, one core), 50 ms blocks (the program's block at
// the default device buffer) each rendered when the one before has been heard. Returns an exit status.
int playPacedWithFluidSynth(const std::string& bank, const std::string& song) {
  constexpr int kRate = 44100, kBlock = kRate / 20, kPairs = 16, kSeconds = 60;
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.audio-groups", kPairs);
  fluid_settings_setint(settings, "synth.audio-channels", kPairs);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", 256);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, bank.c_str(), 1) == FLUID_FAILED) return 1;
  fluid_player_t* player = new_fluid_player(synth);
  if (fluid_player_add(player, song.c_str()) != FLUID_OK || fluid_player_play(player) != FLUID_OK) return 1;
  std::vector<float> buffers(std::size_t(2 * kPairs + 2) * kBlock);
  float* dry[2 * kPairs];
  for (int k = 0; k < 2 * kPairs; ++k) dry[k] = buffers.data() + std::size_t(k) * kBlock;
  float* const fxL = buffers.data() + std::size_t(2 * kPairs) * kBlock;
  float* fx[4] = {fxL, fxL + kBlock, fxL, fxL + kBlock};  // reverb and chorus returns share one pair
  auto due = std::chrono::steady_clock::now();
  for (int played = 0; played < kSeconds * kRate; played += kBlock) {
    std::fill(buffers.begin(), buffers.end(), 0.0f);
    fluid_synth_process(synth, kBlock, 4, fx, 2 * kPairs, dry);
    due += std::chrono::microseconds(std::int64_t(kBlock) * 1000000 / kRate);
    std::this_thread::sleep_until(due);
  }
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return 0;
}

// The CPU seconds a running process has used so far (all its threads), negative when it is gone.
double cpuSecondsSoFar(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double user = 0, system = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {  // fields 14 and 15: user and system time in ticks
    if (k == 14) user = std::stod(field);
    if (k == 15) system = std::stod(field);
  }
  return (user + system) / double(sysconf(_SC_CLK_TCK));
}

// Starts the program with no song, waits for its main window, then returns the CPU seconds it uses in the
// next `seconds` s (start-up and exit not counted); negative on failure.
double idleCpuSeconds(const std::string& program, const std::string& home, int seconds) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    for (std::string e : {std::string("QT_QPA_PLATFORM=offscreen"), std::string("ZONVALE_REPORT_SHOWN=1"),
                          "ZONVALE_EXIT_AFTER_MS=" + std::to_string(seconds * 1000 + 2000), "HOME=" + home})
      putenv(strdup(e.c_str()));
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(out[1], STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    close(out[0]);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  double used = -1;
  std::string text;
  char buffer[256];
  ssize_t n;
  while (text.find("shown") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, std::size_t(n));
  if (pid > 0 && text.find("shown") != std::string::npos) {
    const double before = cpuSecondsSoFar(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = cpuSecondsSoFar(pid);
    if (before >= 0 && after >= 0) used = after - before;
  }
  close(out[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return used;
}

std::string programPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zonvale").string();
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

void BM_FluidSynthPlays60sPaced(benchmark::State& state) {
  const std::string song = zv::bench::fixture(state, kSong);
  if (song.empty()) return;
  for (auto _ : state) {
    const double cpu = cpuSecondsOfChild([&] { return playPacedWithFluidSynth(kGmBank, song); });
    if (cpu < 0) {
      state.SkipWithError("fluidsynth could not play the song");
      break;
    }
    state.SetIterationTime(cpu);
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

BENCHMARK(BM_ProgramPlays60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthRenders60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FluidSynthPlays60sPaced)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramIdle30s)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (zv::bench::madeFixture(argc, argv, makeFixture)) return 0;
  // Goals: the program within 1.5 times FluidSynth's CPU, a speed ratio of at least 1/1.5; idle, at most
  // 1% of a core (0.3 CPU seconds in 30 s). The paced line shows the same ratio against the synth alone
  // doing what a player must, beside the flat-out render the goal is set against.
  return zv::bench::runWithSummary(argc, argv,
                                   {{"program playing 60 s vs fluidsynth (CPU)", "BM_ProgramPlays60s",
                                     "BM_FluidSynthRenders60s", 1.0 / 1.5},
                                    {"... vs fluidsynth paced (CPU)", "BM_ProgramPlays60s",
                                     "BM_FluidSynthPlays60sPaced", 1.0 / 1.5}},
                                   {{"program idle 30 s (CPU)", "BM_ProgramIdle30s", 0.3}});
}
