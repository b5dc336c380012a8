// The program playing 60 s of a karaoke MIDI with its lyrics on screen (offscreen, "no sound" device), in
// CPU seconds, in a home started once before (as a user's evening finds it): the steady minute from the
// song's first sound (thread by thread) beside what any player that shows the wipe pays, FluidSynth's own
// player paced in 50 ms blocks with one output pair plus a bare window's frames over the same minute; the
// start to the main window; the window thread's CPU per karaoke frame beside a bare window's frame of one
// small strip (what the event loop and Qt's paint pass cost at this load); the whole process beside
// FluidSynth's flat-out render and its paced player; and the program idle for 30 s from the end of its
// start-up (the banks loaded). bench_program_play_server plays through a sound server.
// `bench_program_play --make-fixture <path>` writes the song (scripts/bench.sh does this once).
#include "bare_window_frames.h"
#include "program_watch.h"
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

using namespace zv::bench;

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

// FluidSynth alone playing `song` with `bank` as a player must: its own MIDI player, the synth set up as
// the program sets it (polyphony 256, one core) with `pairs` output pairs (16: one per channel, as the
// program's synth; 1: what a plain player renders), 50 ms blocks (the program's block at the default device
// buffer) each rendered when the one before has been heard. When `minuteCpu` is open, the CPU seconds of
// the playing alone (the bank loaded, from the first block to the last) are written to it as a double.
// Returns an exit status.
int playPacedWithFluidSynth(const std::string& bank, const std::string& song, int pairs, int minuteCpu = -1) {
  constexpr int kRate = 44100, kBlock = kRate / 20, kSeconds = 60;
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.audio-groups", pairs);
  fluid_settings_setint(settings, "synth.audio-channels", pairs);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", 256);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, bank.c_str(), 1) == FLUID_FAILED) return 1;
  fluid_player_t* player = new_fluid_player(synth);
  if (fluid_player_add(player, song.c_str()) != FLUID_OK || fluid_player_play(player) != FLUID_OK) return 1;
  std::vector<float> buffers(std::size_t(2 * pairs + 2) * kBlock);
  std::vector<float*> dry(std::size_t(2 * pairs));
  for (int k = 0; k < 2 * pairs; ++k) dry[std::size_t(k)] = buffers.data() + std::size_t(k) * kBlock;
  float* const fxL = buffers.data() + std::size_t(2 * pairs) * kBlock;
  float* fx[4] = {fxL, fxL + kBlock, fxL, fxL + kBlock};  // reverb and chorus returns share one pair
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  auto due = std::chrono::steady_clock::now();
  for (int played = 0; played < kSeconds * kRate; played += kBlock) {
    std::fill(buffers.begin(), buffers.end(), 0.0f);
    fluid_synth_process(synth, kBlock, 4, fx, 2 * pairs, dry.data());
    due += std::chrono::microseconds(std::int64_t(kBlock) * 1000000 / kRate);
    std::this_thread::sleep_until(due);
  }
  getrusage(RUSAGE_SELF, &after);
  const double used = zv::bench::cpuSeconds(after) - zv::bench::cpuSeconds(before);
  if (minuteCpu >= 0 && write(minuteCpu, &used, sizeof used) != sizeof used) return 1;
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return 0;
}

// Starts the program with no song, waits for the end of its start-up (the window shown, the banks
// loaded), then returns the CPU seconds it uses in the next `seconds` s (exit not counted); negative on
// failure.
double idleCpuSeconds(const std::string& home, int seconds) {
  WatchedProgram run(programPath(), {},
                     programEnv(home, {"ZONVALE_REPORT_SHOWN=1", "ZONVALE_EXIT_AFTER_MS=" + std::to_string(seconds * 1000 + 5000)}));
  double used = -1;
  std::string line;
  while (run.nextLine(line) && line != "shown") {
  }
  if (line == "shown") {
    waitForStartUpsEnd(run.pid());
    const double before = cpuSecondsSoFar(run.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double after = cpuSecondsSoFar(run.pid());
    if (before >= 0 && after >= 0) used = after - before;
  }
  return run.finished() ? used : -1;
}

// The one watched run the start, the steady minute and the frame are read from.
const PlayWatch* playWatch(benchmark::State& state) {
  static PlayWatch watch;
  static bool ran = false;
  if (!ran) {
    ran = true;
    const std::string song = zv::bench::fixture(state, kSong);
    if (song.empty()) return nullptr;
    const std::string home = homeStartedOnce("zv-bench-play");
    if (!home.empty()) watch = watchProgramPlay(song, home);
    if (!home.empty()) std::filesystem::remove_all(home);
  }
  if (!watch.ok) state.SkipWithError("the program did not play the song through its minute and stop cleanly");
  return watch.ok ? &watch : nullptr;
}

void BM_ProgramPlays60s(benchmark::State& state) {
  const std::string song = zv::bench::fixture(state, kSong);
  if (song.empty()) return;
  const std::string home = homeStartedOnce("zv-bench-home");
  for (auto _ : state) {
    const double cpu = home.empty() ? -1 : cpuSecondsOf({programPath(), song}, programEnv(home, {"ZONVALE_EXIT_AFTER_MS=60000"}));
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

// FluidSynth's paced player with `pairs` output pairs, run once: its whole process's CPU (bank loading
// and exit included) and its CPU over the minute of playing alone; negative when it failed.
struct PacedRun {
  double whole = -1, minute = -1;
};
PacedRun pacedRun(benchmark::State& state, int pairs) {
  static std::map<int, PacedRun> runs;
  if (auto it = runs.find(pairs); it != runs.end()) return it->second;
  PacedRun run;
  const std::string song = zv::bench::fixture(state, kSong);
  int minute[2];
  if (song.empty() || pipe(minute) != 0) return run;
  run.whole = cpuSecondsOfChild([&] {
    close(minute[0]);
    return playPacedWithFluidSynth(kGmBank, song, pairs, minute[1]);
  });
  close(minute[1]);
  if (read(minute[0], &run.minute, sizeof run.minute) != sizeof run.minute) run.minute = -1;
  close(minute[0]);
  return runs[pairs] = run;
}

void timePaced(benchmark::State& state, int pairs, bool whole) {
  for (auto _ : state) {
    const PacedRun run = pacedRun(state, pairs);
    const double cpu = whole ? run.whole : run.minute;
    if (cpu < 0 || run.minute < 0) {
      state.SkipWithError("fluidsynth could not play the song");
      break;
    }
    state.SetIterationTime(cpu);
  }
}

void BM_FluidSynthPlays60sPaced(benchmark::State& state) { timePaced(state, 16, true); }
void BM_FluidSynthPlaysMinute16Pairs(benchmark::State& state) { timePaced(state, 16, false); }
void BM_FluidSynthPlaysMinuteOnePair(benchmark::State& state) { timePaced(state, 1, false); }

// Process start to the main window shown, with the song given on the command line: every thread's CPU
// until then, the banks' worker included; the song's own load starts after the show and is not counted.
void BM_ProgramStart(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    if (!watch) break;
    state.SetIterationTime(watch->startCpu);
    printThreads("the start, CPU s by thread at the window shown", *watch, watch->atShown, watch->startCpu,
                 [&](long tid) { return watch->atShown.at(tid).seconds; });
  }
}

// The minute from the song's first sound; prints where it went, thread by thread.
void BM_ProgramSteadyMinute(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    if (!watch) break;
    state.SetIterationTime(watch->minuteCpu);
    printThreads("the steady minute, CPU s by thread", *watch, watch->after, watch->minuteCpu,
                 [&](long tid) { return watch->threadSeconds(tid); });
  }
}

// The window thread's CPU per karaoke frame painted in the steady minute.
void BM_ProgramFrame(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    if (!watch || watch->frames <= 0) {
      state.SkipWithError("no frame painted");
      break;
    }
    state.SetIterationTime(watch->threadSeconds(watch->pid) / double(watch->frames));
    state.counters["frames"] = double(watch->frames);
  }
}

// A bare window's frame of one small strip, in a process of its own, measured once: µs, negative when it
// painted nothing.
double bareWindowFrameMicros() {
  static double micros = 0;
  if (micros != 0) return micros;
  micros = -1;
  int out[2];
  if (pipe(out) != 0) return micros;
  const double cpu = cpuSecondsOfChild([&] {
    close(out[0]);
    const double m = zv::bench::BareWindowFrameMicros(20);
    return m > 0 && write(out[1], &m, sizeof m) == sizeof m ? 0 : 1;
  });
  close(out[1]);
  if (cpu < 0 || read(out[0], &micros, sizeof micros) != sizeof micros || micros <= 0) micros = -1;
  close(out[0]);
  return micros;
}

// The reference for the frame.
void BM_BareWindowFrame(benchmark::State& state) {
  for (auto _ : state) {
    const double micros = bareWindowFrameMicros();
    if (micros <= 0) {
      state.SkipWithError("the bare window painted no frame");
      break;
    }
    state.SetIterationTime(micros * 1e-6);
  }
}

// The reference for the steady minute: what any player that shows this song's wipe pays, FluidSynth's
// paced one-pair player plus a bare window's frames, as many as the program painted in its minute.
void BM_PacedPlayerAndBareWindowMinute(benchmark::State& state) {
  for (auto _ : state) {
    const PlayWatch* watch = playWatch(state);
    const PacedRun run = pacedRun(state, 1);
    const double micros = bareWindowFrameMicros();
    if (!watch || run.minute < 0 || micros <= 0) {
      state.SkipWithError("a reference did not run");
      break;
    }
    state.SetIterationTime(run.minute + micros * 1e-6 * double(watch->frames));
    state.counters["frames"] = double(watch->frames);
  }
}

void BM_ProgramIdle30s(benchmark::State& state) {
  const std::string home = homeStartedOnce("zv-bench-idle");
  for (auto _ : state) {
    const double cpu = home.empty() ? -1 : idleCpuSeconds(home, 30);
    if (cpu < 0) {
      state.SkipWithError("the program did not start and stop cleanly");
      break;
    }
    state.SetIterationTime(cpu);
  }
  std::filesystem::remove_all(home);
}

BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramSteadyMinute)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_BareWindowFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_PacedPlayerAndBareWindowMinute)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPlaysMinuteOnePair)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPlaysMinute16Pairs)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthPlays60sPaced)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ProgramPlays60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FluidSynthRenders60s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ProgramIdle30s)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (zv::bench::madeFixture(argc, argv, makeFixture)) return 0;
  // Goals: the steady minute at most 1.3 times what any player that shows the wipe pays (FluidSynth's paced
  // one-pair player and a bare window's frames over the same minute); the window thread's frame at most
  // 1.5 times the bare window's; the start at most 0.8 CPU s; idle 30 s from the end of the start-up under
  // 100 ms. FluidSynth's players alone and the whole process against its render, for comparison.
  return zv::bench::runWithSummary(
      argc, argv,
      {{"steady minute vs paced 1 pair + bare window", "BM_ProgramSteadyMinute", "BM_PacedPlayerAndBareWindowMinute", 1.0 / 1.3},
       {"frame vs a bare window's frame", "BM_ProgramFrame", "BM_BareWindowFrame", 1.0 / 1.5},
       {"steady minute vs fluidsynth 1 pair", "BM_ProgramSteadyMinute", "BM_FluidSynthPlaysMinuteOnePair", 0.0},
       {"... vs fluidsynth 16 pairs", "BM_ProgramSteadyMinute", "BM_FluidSynthPlaysMinute16Pairs", 0.0},
       {"whole 60 s vs fluidsynth (CPU)", "BM_ProgramPlays60s", "BM_FluidSynthRenders60s", 0.0},
       {"... vs fluidsynth paced 16 pairs", "BM_ProgramPlays60s", "BM_FluidSynthPlays60sPaced", 0.0}},
      {{"start to main window (CPU)", "BM_ProgramStart", 0.8},
       {"program idle 30 s after start-up (CPU)", "BM_ProgramIdle30s", 0.1}});
}
