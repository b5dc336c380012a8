// Shared by the playing benchmarks: the program (and reference players) run in processes of their own and
// watched from outside, their CPU read from /proc, whole and thread by thread.
#pragma once

#include "bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zv::bench {

// Runs `body` in a child process to its end; returns the CPU seconds the child used (user + system),
// negative when it failed (its result is its exit status).
inline double cpuSecondsOfChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return cpuSeconds(usage);
}

// Starts a program with its output to /dev/null; its pid, or -1.
inline pid_t startQuiet(std::vector<std::string> args, const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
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

// Runs a program to its end; returns the CPU seconds it used, negative on failure.
inline double cpuSecondsOf(std::vector<std::string> args, const std::vector<std::string>& env) {
  const pid_t pid = startQuiet(std::move(args), env);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return cpuSeconds(usage);
}

// The CPU seconds (user + system) in a /proc stat file, negative when it cannot be read; `name` gets the
// command name.
inline double cpuSecondsInStat(const std::string& path, std::string* name = nullptr) {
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
inline double cpuSecondsSoFar(pid_t pid) { return cpuSecondsInStat("/proc/" + std::to_string(pid) + "/stat"); }

// Each living thread of a process: its name and CPU seconds so far, by thread id.
struct ThreadCpu {
  std::string name;
  double seconds = 0;
};
inline std::map<long, ThreadCpu> threadCpu(pid_t pid) {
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

inline std::string programPath() {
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
  WatchedProgram(const WatchedProgram&) = delete;
  WatchedProgram& operator=(const WatchedProgram&) = delete;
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

// The environment the program runs in for the benchmarks: offscreen, in `home`.
inline std::vector<std::string> programEnv(const std::string& home, std::vector<std::string> more) {
  more.insert(more.end(), {"QT_QPA_PLATFORM=offscreen", "HOME=" + home});
  return more;
}

// A fresh home in which the program has been started once, as a user's evening finds it: its option
// files written, so no first-start notice stands over the lyrics. Empty when the program did not run.
inline std::string homeStartedOnce(const std::string& name) {
  const std::string home = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  WatchedProgram run(programPath(), {}, programEnv(home, {"ZONVALE_EXIT_AFTER_MS=1500"}));
  return run.finished() ? home : std::string();
}

// Waits (at most 20 s) until the program's start-up is over: the banks' worker ("zv-bank-load", the first
// thread of that name; threads it starts take its name) has ended and the window thread has finished the
// load after it (300 ms).
inline void waitForStartUpsEnd(pid_t pid) {
  long worker = -1;
  for (const auto& [tid, thread] : threadCpu(pid))
    if (thread.name == "zv-bank-load" && worker < 0) worker = tid;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (worker >= 0 && threadCpu(pid).count(worker) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// One run of the program playing a song with its lyrics on screen, watched from outside through its
// report lines: the process's and each thread's CPU from process start to the main window shown and over
// the minute from the song's first sound, with the karaoke rows' paint passes in that minute. `atSound`
// runs when the first sound is reported.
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

inline PlayWatch watchProgramPlay(const std::string& song, const std::string& home,
                                  const std::function<void(pid_t)>& atSound = {}) {
  PlayWatch watch;
  WatchedProgram run(programPath(), {song},
                     programEnv(home, {"ZONVALE_REPORT_SHOWN=1", "ZONVALE_REPORT_PLAY=1", "ZONVALE_EXIT_AFTER_MS=70000"}));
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
      if (atSound) atSound(run.pid());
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
inline void printThreads(const char* title, const PlayWatch& watch, const std::map<long, ThreadCpu>& threads,
                         double total, const std::function<double(long)>& secondsOf) {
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

}  // namespace zv::bench
