// A private sound server with one null sink for the tests and benchmarks of the real sound path:
// the engine's own client of the server (PULSE_SERVER), or PortAudio -> ALSA's "default" -> the pulse
// plugin -> the server; the sink's monitor is recorded.
// Start it before the engine opens an output (and before any engine thread runs: it forks).
#pragma once

#include "test_support.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace zv::test {

class SoundServer {
public:
  SoundServer() = default;
  ~SoundServer();  // ends the recording and the server, and gives the environment back
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Starts the server and points this process's ALSA "default" at it; false with why() when it cannot.
  bool start();
  const std::string& why() const { return why_; }
  // Ends the server at once, as when it goes away under a playing song.
  void stop();

  // Records the sink's monitor (44.1 kHz stereo float) into a file until stopRecording.
  bool startRecording();
  void stopRecording();
  // What the recording holds so far, interleaved stereo; its file (raw 32-bit float, stereo, 44.1 kHz).
  std::vector<float> recorded() const;
  std::string recordingPath() const { return dir_.file("monitor.raw"); }

  // The server's own latency for a stream playing to its sink, in ms (the playing stream's buffer and the
  // sink's), as the server reports it; negative when no stream plays.
  double playbackLatencyMs() const;

private:
  std::string serverAddress() const;
  TempDir dir_;
  pid_t server_ = -1;
  pid_t recorder_ = -1;
  std::string why_;
  std::vector<std::pair<std::string, std::string>> savedEnv_;  // name, value ("\1" when it was not set)
};

// Sound against a reference, robust to the sound path's delay, level and resampling: both are reduced to
// an energy envelope (RMS of the mono mix per `windowMs`) and compared by normalised cross-correlation.
std::vector<double> envelope(const std::vector<float>& stereo, int windowMs = 10);
struct Match {
  double correlation = 0;  // -1..1 at the best lag
  std::size_t lagWindows = 0;  // where the reference starts in the recording, in windows
};
Match bestMatch(const std::vector<double>& recording, const std::vector<double>& reference);
// RMS of interleaved samples [from, to) (sample indexes, clamped).
double rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX);

}  // namespace zv::test
