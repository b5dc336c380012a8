/*
 * Runs a private PulseAudio server as a child process, records what is played into it and measures
 * the result. start() points this process's sound environment at files in the temporary folder,
 * spawns the server and polls its socket until it answers. startRecording() then has parec write
 * the sink's monitor to a file that recorded() reads back. Both children are held as pids, with -1
 * for none, and end() stops and reaps them. The free functions work on samples alone: envelope()
 * reduces them to levels, and bestMatch() finds where a reference fits best.
 */
#include "sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace zv::test {

namespace {

// Marks a variable that did not exist, which must be told apart from one set to an empty string:
// the first is unset again on restore, the second is set back to empty.
constexpr const char* kUnset = "\1";

// Starts `args` with stdout to `out` (or /dev/null) and stderr to /dev/null; -1 when it cannot.
pid_t spawn(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The pointers borrow the strings in `args`, which outlive the call, and the list must end with
  // a null pointer.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The child gets the current environment, so variables set with setenv before this call reach
  // it. posix_spawnp returns an error number instead of setting errno, hence the test on rc.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Ends a child: SIGTERM, then SIGKILL after 5 s.
void end(pid_t& pid) {
  // kill() with 0 or -1 would signal the whole process group or every process it may reach. The
  // guard also makes a second call on an ended child do nothing.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    // A match means the child has been reaped, so its pid may be reused by the system and must be
    // forgotten.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // SIGKILL cannot be caught or ignored, so the wait that follows may block without a time limit.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  pid = -1;
}

bool canConnect(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The structure starts zeroed and the last byte is never copied over, so the path stays
  // terminated.
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// Blank lines are skipped, so a trailing empty line does not hide the message; a file that cannot
// be opened gives an empty string.
std::string lastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

}  // namespace

SoundServer::~SoundServer() {
  // The recorder is a client of the server, so it ends first.
  stopRecording();
  stop();
  // Going backwards matters if start() ran twice: each name is then saved twice, and the oldest
  // value must be the one written last.
  for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
    if (it->second == kUnset) {
      unsetenv(it->first.c_str());
    } else {
      setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }
}

std::string SoundServer::serverAddress() const { return "unix:" + dir_.file("native"); }

bool SoundServer::start() {
  if (!haveTool("pulseaudio") || !haveTool("parec")) {
    why_ = "no sound server here (pulseaudio and parec are not installed)";
    return false;
  }
  for (const char* sub : {"run", "home", "state"}) mkdir(dir_.file(sub).c_str(), 0700);
  // ALSA's own configuration first, then ours: its "default" goes to this server whatever the machine says.
  const std::string alsa = dir_.file("asound.conf");
  std::ofstream(alsa) << "pcm.!default { type pulse }\nctl.!default { type pulse }\n"
                         "pcm.pulse { type pulse }\nctl.pulse { type pulse }\n";
  const std::string client = dir_.file("client.conf");
  std::ofstream(client) << "autospawn = no\n";  // a lost server is not started again behind the test's back
  const std::vector<std::pair<std::string, std::string>> env = {
      {"ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + alsa},
      {"PULSE_SERVER", serverAddress()},
      {"PULSE_CLIENTCONFIG", client},
      {"PULSE_RUNTIME_PATH", dir_.file("run")},
      {"PULSE_STATE_PATH", dir_.file("state")},
  };
  // The values stay in place even when start() fails later; the destructor is what restores them.
  for (const auto& [name, value] : env) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    savedEnv_.emplace_back(name, old ? old : kUnset);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // The server's own home and runtime folders are private too (CI runs as root without a session bus); it
  // takes the priorities a user's server gets where the system allows them.
  const std::string log = dir_.file("server.log");
  // env replaces itself with pulseaudio, so server_ is the server's own pid and signals reach it.
  // A spawn failure therefore concerns env only; a pulseaudio that fails shows up as an ended
  // child in the loop below.
  server_ = spawn({"env", "HOME=" + dir_.file("home"), "XDG_RUNTIME_DIR=" + dir_.file("run"),
                   "XDG_CONFIG_HOME=" + dir_.file("home"), "pulseaudio", "--daemonize=no", "--system=false",
                   "--exit-idle-time=-1", "-n", "--use-pid-file=no", "--high-priority=yes", "--realtime=yes",
                   "--disable-shm=yes", "--log-target=file:" + log,
                   "--load=module-null-sink sink_name=stage rate=44100",
                   "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_.file("native")});
  if (server_ <= 0) {
    why_ = "the sound server cannot be started";
    return false;
  }
  for (int i = 0; i < 2000; ++i) {  // up to 20 s on a loaded machine
    if (canConnect(dir_.file("native"))) return true;
    int status = 0;
    // Checking for an ended child each round reports a failed start at once, with its last log
    // line, instead of after the full 20 s.
    if (waitpid(server_, &status, WNOHANG) == server_) {
      server_ = -1;
      why_ = "the sound server did not start: " + lastLine(log);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  end(server_);
  why_ = "the sound server did not answer within 20 s";
  return false;
}

void SoundServer::stop() { end(server_); }

// True means only that parec was spawned, not that samples have arrived. The device name follows
// the sink named in start(), and the sample format is the one recorded() expects.
bool SoundServer::startRecording() {
  recorder_ = spawn({"parec", "--server=" + serverAddress(), "--device=stage.monitor", "--raw",
                     "--format=float32le", "--rate=44100", "--channels=2", "--latency-msec=10"},
                    recordingPath());
  return recorder_ > 0;
}

void SoundServer::stopRecording() { end(recorder_); }

std::vector<float> SoundServer::recorded() const {
  std::ifstream in(recordingPath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The recorder may be in the middle of a write, so the size is rounded down to whole stereo
  // frames: 30 bytes hold 7 floats, of which 6 are kept.
  std::vector<float> samples(bytes.size() / sizeof(float) / 2 * 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

double SoundServer::playbackLatencyMs() const {
  const std::string command = "pactl --server=" + serverAddress() + " list sink-inputs 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  double total = -1;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    double usec = 0;
    // The total leaves -1 at the first matching line, then adds up: 20000 usec of buffer and 5000
    // usec of sink give 25 ms. With several streams playing, their figures are summed together.
    if (std::sscanf(line, " Buffer Latency: %lf usec", &usec) == 1 || std::sscanf(line, " Sink Latency: %lf usec", &usec) == 1)
      total = std::max(total, 0.0) + usec / 1000.0;
  }
  pclose(pipe);
  return total;
}

std::vector<double> envelope(const std::vector<float>& stereo, int windowMs) {
  // Frames per window, so 10 ms is 441 frames or 882 floats. windowMs must be at least 1, because
  // a window of zero frames would never advance the loop. A last partial window is dropped.
  const std::size_t window = std::size_t(44100 * windowMs / 1000);
  std::vector<double> out;
  for (std::size_t start = 0; (start + window) * 2 <= stereo.size(); start += window) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) {
      const double mono = 0.5 * (double(stereo[i * 2]) + stereo[i * 2 + 1]);
      sum += mono * mono;
    }
    out.push_back(std::sqrt(sum / double(window)));
  }
  return out;
}

// Slides the reference over the recording and takes the Pearson correlation at each lag, so a
// constant gain or offset in the envelope does not matter. With reference {0,1,0} and recording
// {0,0,2,0}, lag 0 gives -0.5 and lag 1 gives 1.0, so the result is {1.0, 1}.
Match bestMatch(const std::vector<double>& recording, const std::vector<double>& reference) {
  // Below any possible correlation, so lag 0 always replaces it.
  Match best{-2.0, 0};
  if (reference.empty() || recording.size() < reference.size()) return Match{};
  const double n = double(reference.size());
  double refMean = 0;
  for (double v : reference) refMean += v / n;
  double refVar = 0;
  for (double v : reference) refVar += (v - refMean) * (v - refMean);
  for (std::size_t lag = 0; lag + reference.size() <= recording.size(); ++lag) {
    double mean = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) mean += recording[lag + i] / n;
    double cov = 0, var = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
      const double d = recording[lag + i] - mean;
      cov += d * (reference[i] - refMean);
      var += d * d;
    }
    // A flat stretch or a flat reference has no variance; it scores 0 instead of dividing by zero.
    const double c = var > 0 && refVar > 0 ? cov / std::sqrt(var * refVar) : 0.0;
    // The strict comparison keeps the earliest lag on a tie.
    if (c > best.correlation) best = Match{c, lag};
  }
  return best;
}

double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  // Clamping lets the default SIZE_MAX mean "to the end"; an empty range returns 0 before the
  // division.
  to = std::min(to, samples.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(to - from));
}

}  // namespace zv::test
