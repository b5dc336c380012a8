// Shared by the benchmark programs: fixtures made by scripts/bench.sh, timed runs of reference tools,
// and a closing summary of ours/reference speed ratios and time limits.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/smf_reader.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zv::bench {

// The CPU seconds (user + system) an rusage holds.
inline double cpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// `program --make-fixture <path>` writes the program's fixture with `make` (scripts/bench.sh does this
// once); true when the arguments asked for that.
inline bool madeFixture(int argc, char** argv, const std::function<void(const std::string& path)>& make) {
  if (argc != 3 || std::strcmp(argv[1], "--make-fixture") != 0) return false;
  make(argv[2]);
  return true;
}

// A format-1 MIDI file of about 1 MB: a conductor track (120 BPM) and one dense track of notes and
// controllers on all sixteen channels, with a lyric every eighth note when `lyrics`.
inline std::string denseMidiFile(bool lyrics) {
  std::vector<std::uint8_t> body;
  for (int n = 0; body.size() < 1'000'000; ++n) {
    const std::uint8_t ch = std::uint8_t(n % 16), key = std::uint8_t(36 + n % 48);
    smf::appendVarLen(body, 0);
    body.insert(body.end(), {std::uint8_t(0x90 | ch), key, 100});
    smf::appendVarLen(body, 0);
    body.insert(body.end(), {std::uint8_t(0xB0 | ch), 11, std::uint8_t(n % 128)});
    if (lyrics && n % 8 == 0) {
      smf::appendVarLen(body, 0);
      body.insert(body.end(), {0xFF, 0x05, 4, 'l', 'a', 'l', 'a'});
    }
    smf::appendVarLen(body, 30);
    body.insert(body.end(), {std::uint8_t(0x80 | ch), key, 0});
  }
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  const auto be32 = [](std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(char(v >> s));
  };
  std::string file("MThd\0\0\0\6\0\1\0\2\1\xE0", 14);
  const std::string conductor("\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 11);
  file += "MTrk";
  be32(file, std::uint32_t(conductor.size()));
  file += conductor;
  file += "MTrk";
  be32(file, std::uint32_t(body.size()));
  file.append(reinterpret_cast<const char*>(body.data()), body.size());
  return file;
}

// A fixture file made by scripts/bench.sh in $ZV_BENCH_FIXTURES; empty (and the benchmark marked
// failed) when it is missing.
inline std::string fixture(benchmark::State& state, const std::string& name) {
  const char* dir = std::getenv("ZV_BENCH_FIXTURES");
  const std::string path = std::string(dir ? dir : ".") + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return path;
  }
  state.SkipWithError(("missing fixture " + path + " (run scripts/bench.sh)").c_str());
  return {};
}

// Times a shell command line per iteration (a reference tool on the same fixture).
inline void runCommand(benchmark::State& state, const std::string& commandLine) {
  for (auto _ : state) {
    if (std::system(commandLine.c_str()) != 0) {
      state.SkipWithError(("failed: " + commandLine).c_str());
      break;
    }
  }
}

// Times `before 'fixture' after` per iteration: a reference tool run on a fixture of bench.sh.
inline void runToolOn(benchmark::State& state, const std::string& fixtureName, const std::string& before,
                      const std::string& after) {
  const std::string path = fixture(state, fixtureName);
  if (!path.empty()) runCommand(state, before + " '" + path + "' " + after);
}

// Pulls a decode stream to its end in blocks of 64 KiB; returns the bytes it gave.
inline std::int64_t drainDecodeStream(audio::Handle h) {
  std::vector<float> block(8192 * 2);
  std::int64_t total = 0;
  for (std::int64_t got; (got = audio::channelGetData(h, block.data(), std::int64_t(block.size() * sizeof(float)))) > 0;)
    total += got;
  return total;
}

// Per iteration: a decode stream opened by `open` on `path`, pulled to its end and freed; the
// counter "audio_s" shows the output was whole.
template <class Open>
void decodeEach(benchmark::State& state, const std::string& path, Open open) {
  if (path.empty()) return;
  for (auto _ : state) {
    const audio::Handle h = open(path);
    if (!h) {
      state.SkipWithError("the engine cannot open the fixture");
      break;
    }
    const std::int64_t bytes = drainDecodeStream(h);
    audio::streamFree(h);
    state.counters["audio_s"] = double(bytes) / (audio::kFrameBytes * audio::kSampleRate);
  }
}

// Ours against a reference: ratio of speeds (reference time / our time), higher is better.
struct Ratio {
  std::string label;
  std::string ours;       // benchmark names as registered
  std::string reference;
  double goal;            // the ratio we aim for at least
};

// A time that must stay under a limit.
struct Limit {
  std::string label;
  std::string benchmark;
  double maxSeconds;
};

// The console report, also keeping each benchmark's real time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        seconds_[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration, or a negative value when the benchmark did not run.
  double seconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? -1.0 : it->second;
  }

private:
  std::map<std::string, double> seconds_;
};

// Runs the registered benchmarks, then prints one line per ratio and limit. Exit code 0.
inline int runWithSummary(int argc, char** argv, const std::vector<Ratio>& ratios, const std::vector<Limit>& limits) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nsummary\n");
  for (const Ratio& r : ratios) {
    const double ours = reporter.seconds(r.ours), ref = reporter.seconds(r.reference);
    if (ours <= 0 || ref <= 0) {
      std::printf("  %-34s not measured\n", r.label.c_str());
      continue;
    }
    const double ratio = ref / ours;
    std::printf("  %-34s %6.2fx the reference's speed (goal %.2fx) %s\n", r.label.c_str(), ratio, r.goal,
                ratio >= r.goal ? "ok" : "BELOW GOAL");
  }
  for (const Limit& l : limits) {
    const double s = reporter.seconds(l.benchmark);
    if (s < 0) {
      std::printf("  %-34s not measured\n", l.label.c_str());
      continue;
    }
    std::printf("  %-34s %8.3f ms (limit %.3f ms) %s\n", l.label.c_str(), s * 1e3, l.maxSeconds * 1e3,
                s <= l.maxSeconds ? "ok" : "OVER LIMIT");
  }
  return 0;
}

}  // namespace zv::bench
