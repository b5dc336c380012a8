// The first evening end to end: the shell test that imports a folder of every song kind, plays each of
// them, retimes one in the editor, restarts and exits, run as a program of its own. Its CPU seconds
// against the time its songs played (the test writes that figure beside its screenshots).
#include "bench_support.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kBuild = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();

// Runs the road; the CPU seconds it used (user + system, its threads and the tools it ran included),
// negative on failure.
double roadCpuSeconds() {
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + (kBuild / "tests" / "test_shell").string() +
                              "' --gtest_filter='FirstEveningTest.*' >/dev/null 2>&1";
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const int status = std::system(command.c_str());
  getrusage(RUSAGE_CHILDREN, &after);
  if (status != 0) return -1;
  return zv::bench::cpuSeconds(after) - zv::bench::cpuSeconds(before);
}

double playedSeconds() {
  std::ifstream in(kBuild / "tests" / "first_evening" / "played_seconds.txt");
  double s = -1;
  in >> s;
  return s;
}

double lastPlayed = -1;

void BM_FirstEveningCpu(benchmark::State& state) {
  for (auto _ : state) {
    const double cpu = roadCpuSeconds();
    lastPlayed = playedSeconds();
    if (cpu < 0 || lastPlayed <= 0) {
      state.SkipWithError("the first evening's test did not pass (is tests/test_shell built?)");
      break;
    }
    state.SetIterationTime(cpu);
    state.counters["played_s"] = lastPlayed;
    state.counters["cpu_per_played_s"] = cpu / lastPlayed;
  }
}

// The songs' play time of the same road, as a time to set the CPU seconds against.
void BM_FirstEveningSongs(benchmark::State& state) {
  for (auto _ : state) {
    if (lastPlayed <= 0) {
      state.SkipWithError("no road ran");
      break;
    }
    state.SetIterationTime(lastPlayed);
  }
}

BENCHMARK(BM_FirstEveningCpu)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FirstEveningSongs)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Goal: the whole road, windows, import, editor and restarts included, costs less CPU than its songs
  // last (play time / CPU at least 1).
  return zv::bench::runWithSummary(argc, argv,
                                   {{"first evening: songs' play time vs the road's CPU", "BM_FirstEveningCpu",
                                     "BM_FirstEveningSongs", 1.0}},
                                   {});
}
