// The program playing each kind of song through a sound server, as a user runs it: a private PulseAudio
// server with a null sink (the program's own client of it), 60 s from the song's first sound, in a
// home started once; beside the plain players of the same songs into the same sink: `fluidsynth -a
// pulseaudio` (50 ms periods, the same bank, one output pair) for the karaoke MIDI, `mpg123 -o pulse` for
// the MP3. CPU seconds of the whole process, each figure the median of three runs (--runs=N), and the
// program's minute thread by thread (the median run). Fixtures of scripts/bench.sh: karaoke-60s.mid, the
// plain song-3min.mp3 and karaoke-3min.mp3 with its karaoke-3min.cdg beside it. The plain MP3 also
// through ALSA's pulse plugin instead of the program's own client of the server.
#include "program_watch.h"
#include "sound_server.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace zv::bench;

constexpr const char* kGmBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kSeconds = 60;
int runs = 3;

// True once the sound server has a stream of process `pid` (the pulse plugin and the native clients say
// which process they are).
bool playsIntoTheServer(pid_t pid) {
  FILE* pipe = popen("pactl list sink-inputs 2>/dev/null", "r");
  if (!pipe) return false;
  bool found = false;
  char line[512];
  const std::string wanted = "application.process.id = \"" + std::to_string(pid) + "\"";
  while (std::fgets(line, sizeof line, pipe)) found = found || std::strstr(line, wanted.c_str()) != nullptr;
  pclose(pipe);
  return found;
}

// A plain player run from its first sound (its stream at the server) for kSeconds s: its CPU seconds then,
// negative when it never played.
double playerMinute(std::vector<std::string> args) {
  const pid_t pid = startQuiet(std::move(args), {});
  if (pid < 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!playsIntoTheServer(pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double before = playsIntoTheServer(pid) ? cpuSecondsSoFar(pid) : -1;
  double used = -1;
  if (before >= 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    rusage usage{};
    int status = 0;
    for (;;) {  // a player whose song ends first is read at its exit
      if (wait4(pid, &status, WNOHANG, &usage) == pid) {
        used = cpuSeconds(usage) - before;
        return used;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    used = cpuSecondsSoFar(pid) - before;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return used;
}

struct Run {
  double seconds = -1;
  PlayWatch watch;  // the program's runs only
};

double median(std::vector<Run>& rs) {
  std::sort(rs.begin(), rs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  return rs.empty() || rs.front().seconds < 0 ? -1 : rs[rs.size() / 2].seconds;
}

// The sound server, and a home started once through it; shared by every benchmark of the run.
struct Stage {
  zv::test::SoundServer server;
  std::string home, why;
  bool ready = false;
};
Stage& stage() {
  static Stage s;
  static bool started = false;
  if (!started) {
    started = true;
    if (!s.server.start()) {
      s.why = s.server.why();
    } else if ((s.home = homeStartedOnce("zv-bench-server-home")).empty()) {
      s.why = "the program did not start and stop cleanly";
    } else {
      s.ready = true;
    }
  }
  return s;
}

// True when the fixture is there and the stage is ready (else the benchmark is marked failed).
bool readyToPlay(benchmark::State& state, const std::string& song) {
  if (song.empty()) return false;
  if (!stage().ready) state.SkipWithError(stage().why.c_str());
  return stage().ready;
}

// The program playing `song` through the server, `runs` times; the median run's minute thread by thread.
void timeProgram(benchmark::State& state, const std::string& fixtureName) {
  for (auto _ : state) {
    const std::string song = fixture(state, fixtureName);
    Stage& s = stage();
    if (!readyToPlay(state, song)) break;
    std::vector<Run> all;
    bool through = true;
    for (int i = 0; i < runs; ++i) {
      Run r;
      bool heard = false;
      r.watch = watchProgramPlay(song, s.home, [&](pid_t pid) { heard = playsIntoTheServer(pid); });
      through = through && heard;
      r.seconds = r.watch.ok ? r.watch.minuteCpu : -1;
      std::printf("  run %d: %.3f s\n", i + 1, r.seconds);
      all.push_back(std::move(r));
    }
    const double m = median(all);
    if (m < 0 || !through) {
      state.SkipWithError(!through ? "the program did not play into the sound server" : "the program did not play its minute");
      break;
    }
    state.SetIterationTime(m);
    const PlayWatch& w = all[all.size() / 2].watch;
    printThreads("the minute through the sound server, CPU s by thread (median run)", w, w.after, w.minuteCpu,
                 [&](long tid) { return w.threadSeconds(tid); });
  }
}

void timePlayer(benchmark::State& state, const std::string& fixtureName, const std::function<std::vector<std::string>(const std::string&)>& command) {
  for (auto _ : state) {
    const std::string song = fixture(state, fixtureName);
    if (!readyToPlay(state, song)) break;
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
      Run r;
      r.seconds = playerMinute(command(song));
      std::printf("  run %d: %.3f s\n", i + 1, r.seconds);
      all.push_back(r);
    }
    const double m = median(all);
    if (m < 0) {
      state.SkipWithError("the player did not play into the sound server");
      break;
    }
    state.SetIterationTime(m);
  }
}

void BM_ProgramKaraokeMidi(benchmark::State& state) { timeProgram(state, "karaoke-60s.mid"); }
void BM_ProgramPlainMp3(benchmark::State& state) { timeProgram(state, "song-3min.mp3"); }
void BM_ProgramMp3WithCdg(benchmark::State& state) { timeProgram(state, "karaoke-3min.mp3"); }
// The same MP3 with the program's output through ALSA's pulse plugin, as on a system where the program
// has no client of the server's own: what the direct output saves, in the same run.
void BM_ProgramPlainMp3ThroughAlsa(benchmark::State& state) {
  setenv("ZONVALE_PULSE_OVER_ALSA", "1", 1);
  timeProgram(state, "song-3min.mp3");
  unsetenv("ZONVALE_PULSE_OVER_ALSA");
}

void BM_FluidSynthPulse(benchmark::State& state) {
  timePlayer(state, "karaoke-60s.mid", [](const std::string& song) {
    return std::vector<std::string>{"fluidsynth", "-a", "pulseaudio", "-i", "-n", "-q", "-z", "2205",
                                    "-L", "1", "-o", "synth.audio-groups=1", kGmBank, song};
  });
}

void BM_Mpg123Pulse(benchmark::State& state) {
  timePlayer(state, "song-3min.mp3", [](const std::string& song) {
    return std::vector<std::string>{"mpg123", "-q", "-o", "pulse", song};
  });
}

BENCHMARK(BM_ProgramKaraokeMidi)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPulse)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramPlainMp3)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramMp3WithCdg)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramPlainMp3ThroughAlsa)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Mpg123Pulse)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i)
    if (std::strncmp(argv[i], "--runs=", 7) != 0) rest.push_back(argv[i]);
  int n = int(rest.size());
  // Goals: ahead of a general media player through the same server (1.53x fluidsynth on the MIDI song,
  // 4.6x mpg123 on the MP3, no CD+G).
  const int status = zv::bench::runWithSummary(
      n, rest.data(),
      {{"karaoke MIDI vs fluidsynth, null sink", "BM_ProgramKaraokeMidi", "BM_FluidSynthPulse", 1.0 / 1.4},
       {"plain MP3 vs mpg123, null sink", "BM_ProgramPlainMp3", "BM_Mpg123Pulse", 1.0 / 4.0},
       {"MP3+CD+G vs mpg123, null sink", "BM_ProgramMp3WithCdg", "BM_Mpg123Pulse", 1.0 / 5.0}},
      {});
  if (stage().ready) std::filesystem::remove_all(stage().home);
  return status;
}
