// Start-up time: from starting the program to its main window shown (sound banks loaded), warm, in a
// home folder of its own; the median of 10 runs against the goal of 1.5 s.
#include "bench_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

// Starts the real program again and again and times each start until the word "shown" arrives on
// its standard output. A first untimed start prepares a temporary home folder, which the timed
// ones then share. Each good time goes both to the benchmark library and to a list that outlives
// the benchmark, from which the summary at the end takes its median.
extern char** environ;

namespace {

std::vector<double> startSeconds;  // each timed run

// Goes two folders up from this executable, so /b/bench/startup leads to /b/zonvale. An unreadable
// link gives an empty path.
std::string programPath() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  return (std::filesystem::path(std::string(self, std::size_t(n))).parent_path().parent_path() / "zonvale").string();
}

// One run: seconds until the program reports its main window shown; negative when it failed.
double timeOneStart(const std::string& program, const std::string& home) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, which is how its report gets here.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);

  std::vector<std::string> env{"HOME=" + home, "QT_QPA_PLATFORM=offscreen", "ZONVALE_REPORT_SHOWN=1",
                               "ZONVALE_EXIT_AFTER_MS=0"};
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // rfind at position 0 is nonzero when the entry does not begin with that text, so inherited
    // values that would clash with the ones set above are left out.
    if (entry.rfind("HOME=", 0) && entry.rfind("QT_QPA_PLATFORM=", 0) && entry.rfind("ZONVALE_", 0)) env.push_back(entry);
  }
  // Pointers are taken only once env is complete, since growing it could move the strings they
  // point to.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  const auto begin = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With our write end closed, a child that dies without reporting ends the read loop instead of
  // leaving it waiting forever.
  close(out[1]);
  double seconds = -1;
  if (spawned == 0) {
    // Collects all output, because "shown" may be split between two reads.
    std::string text;
    char buffer[256];
    ssize_t n;
    while (text.find("shown") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
    if (text.find("shown") != std::string::npos)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    int status = 0;
    // Waits after the time is taken, so the program's shutdown is not counted.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) seconds = -1;
  }
  close(out[0]);
  return seconds;
}

void BM_StartToMainWindowShown(benchmark::State& state) {
  const std::string program = programPath();
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("zv-bench-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  if (timeOneStart(program, home.string()) < 0) {  // the first start makes the data folders: not timed
    state.SkipWithError(("cannot start " + program).c_str());
  } else {
    for (auto _ : state) {
      const double seconds = timeOneStart(program, home.string());
      if (seconds < 0) {
        state.SkipWithError("the program did not start and stop cleanly");
        break;
      }
      // The time is handed over by hand, which keeps process cleanup out of the result.
      state.SetIterationTime(seconds);
      startSeconds.push_back(seconds);
    }
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  zv::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nsummary\n");
  if (startSeconds.empty()) {
    std::printf("  %-34s not measured\n", "start to main window shown");
    return 0;
  }
  std::sort(startSeconds.begin(), startSeconds.end());
  const std::size_t n = startSeconds.size();
  // An even count averages the middle two: of 10 sorted runs, those at indexes 4 and 5.
  const double median = n % 2 ? startSeconds[n / 2] : (startSeconds[n / 2 - 1] + startSeconds[n / 2]) / 2;
  std::printf("  %-34s %8.3f s median of %zu (goal below 1.5 s) %s\n", "start to main window shown", median, n,
              median < 1.5 ? "ok" : "OVER GOAL");
  return 0;
}
