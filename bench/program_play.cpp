// The whole program playing 60 s of a karaoke MIDI with its lyrics on screen (offscreen, "no sound"
// device), in CPU seconds, beside FluidSynth alone rendering the same 60 s with the same bank.
// `bench_program_play --make-fixture <path>` writes the song (scripts/bench.sh does this once).
#include "bench_support.h"
#include "smf_writer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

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

// Runs a program to its end; returns the CPU seconds it used (user + system), negative on failure.
double cpuSecondsOf(std::vector<std::string> args, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

BENCHMARK(BM_ProgramPlays60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthRenders60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--make-fixture") == 0) {
    makeFixture(argv[2]);
    return 0;
  }
  // Goal: the program within 1.5 times FluidSynth's CPU, a speed ratio of at least 1/1.5.
  return zv::bench::runWithSummary(argc, argv,
                                   {{"program playing 60 s vs fluidsynth (CPU)", "BM_ProgramPlays60s",
                                     "BM_FluidSynthRenders60s", 1.0 / 1.5}},
                                   {});
}
