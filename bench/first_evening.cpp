// The first evening end to end: the shell test that imports a folder of every song kind, plays each of
// them, retimes one in the editor, restarts and exits, run as a program of its own. Its CPU seconds
// against the time its songs played (the test writes that figure beside its screenshots).
#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kBuild = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();

// Runs the road; the CPU seconds it used (user + system), negative on failure.
double roadCpuSeconds() {
  const std::string program = (kBuild / "tests" / "test_shell").string();
  const pid_t pid = fork();
  if (pid == 0) {
    putenv(const_cast<char*>("QT_QPA_PLATFORM=offscreen"));
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), "--gtest_filter=FirstEveningTest.*", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
