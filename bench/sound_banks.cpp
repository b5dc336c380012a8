// Loading the program's four sound banks (unscramble + load from memory + names) against FluidSynth
// loading the same plain SoundFonts from their files; resident memory added by each.
#include "bench_support.h"
#include "platform/audio/audio.h"
#include "playback/midi/sound_banks.h"

#include <fluidsynth.h>

#include <fstream>

namespace {

// Reports what loading the sound banks costs beside FluidSynth loading plain fonts, in wall time,
// process CPU time and growth of resident memory. Both benchmarks take readings before and after a
// load and release everything with the timer paused, so each round begins with nothing loaded. CPU
// time is averaged over the rounds, while the memory figure is the last round's. The memory
// reading comes from the kernel's status text, where 204800 kB gives 200 MB.
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    // Drops the rest of the line, so the next read starts at the following line's key.
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// CPU seconds of the whole process so far, every thread (the loaders may use several).
double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return zv::bench::cpuSeconds(usage);
}

// Finds one bank and cuts its name off at the last slash, so "a/b/H_dataI.gsf2" gives "a/b"; an
// empty path stays empty and ends the benchmark early.
std::string bankFolder(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, "../H_dataI.gsf2");
  return path.empty() ? path : path.substr(0, path.rfind('/'));
}

void BM_LoadSoundBanks(benchmark::State& state) {
  const std::string folder = bankFolder(state);
  if (folder.empty()) return;
  zv::audio::init(0, zv::audio::kSampleRate, zv::audio::kDeviceManual);
  zv::AppFolder = QString::fromStdString(folder);
  double added = 0, cpu = 0;
  for (auto _ : state) {
    const double before = residentMb(), cpuBefore = processCpuSeconds();
    if (!zv::LoadSoundBanks()) state.SkipWithError("banks did not load");
    cpu += processCpuSeconds() - cpuBefore;
    // Read while the banks are still loaded; after the free below, the growth would no longer show
    // them.
    added = residentMb() - before;
    state.PauseTiming();
    zv::FreeSoundBanks();
    state.ResumeTiming();
  }
  state.counters["resident_MB"] = added;
  // The sum is in seconds: 1.5 s over 3 rounds gives 500 ms.
  state.counters["process_cpu_ms"] = 1e3 * cpu / double(state.iterations());
  zv::audio::freeAll();
}

void BM_FluidSynthLoadPlainFonts(benchmark::State& state) {
  const char* fonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                         "/usr/share/sounds/sf2/FluidR3_GS.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  double added = 0, cpu = 0;
  for (auto _ : state) {
    const double before = residentMb(), cpuBefore = processCpuSeconds();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    for (const char* f : fonts) fluid_synth_sfload(synth, f, 0);
    cpu += processCpuSeconds() - cpuBefore;
    added = residentMb() - before;
    state.PauseTiming();
    // The synth goes first because it still uses the settings.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    state.ResumeTiming();
  }
  state.counters["resident_MB"] = added;
  state.counters["process_cpu_ms"] = 1e3 * cpu / double(state.iterations());
}

BENCHMARK(BM_LoadSoundBanks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FluidSynthLoadPlainFonts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return zv::bench::runWithSummary(argc, argv,
                                   {{"sound banks vs fluidsynth files", "BM_LoadSoundBanks", "BM_FluidSynthLoadPlainFonts", 1.0}},
                                   {});
}
