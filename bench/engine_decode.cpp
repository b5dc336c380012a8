// The engine against the reference tools on a 3-minute MP3: decode (mpg123), tempo 1.2 with pitch
// +2 semitones (sox), a tempo stream at the song's own tempo and key against the plain decode (it passes
// the decode through), and the time from play to the first rendered block.
#include "bench_support.h"
#include "platform/audio/audio.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace zv::audio;

constexpr const char* kSong = "song-3min.mp3";

void engineDecode(benchmark::State& state) {
  zv::bench::decodeEach(state, zv::bench::fixture(state, kSong),
                        [](const std::string& path) { return streamCreateFile(path, kStreamDecode); });
}

void mpg123Decode(benchmark::State& state) { zv::bench::runToolOn(state, kSong, "mpg123 -q -s", "> /dev/null"); }

void engineTempoPitch(benchmark::State& state) {
  zv::bench::decodeEach(state, zv::bench::fixture(state, kSong), [](const std::string& path) {
    const Handle tempo = tempoCreate(streamCreateFile(path, kStreamDecode), kStreamDecode | kFxFreeSource);
    channelSetAttribute(tempo, Attrib::Tempo, 20.0f);
    channelSetAttribute(tempo, Attrib::TempoPitch, 2.0f);
    return tempo;
  });
}

// ZV_BENCH_TEMPO_PERCENT sets a tempo (a hair off 0 takes the stretch at the song's speed, for comparison).
void engineTempoNeutral(benchmark::State& state) {
  const char* percent = std::getenv("ZV_BENCH_TEMPO_PERCENT");
  zv::bench::decodeEach(state, zv::bench::fixture(state, kSong), [percent](const std::string& path) {
    const Handle tempo = tempoCreate(streamCreateFile(path, kStreamDecode), kStreamDecode | kFxFreeSource);
    if (percent) channelSetAttribute(tempo, Attrib::Tempo, std::strtof(percent, nullptr));
    return tempo;
  });
}

void soxTempoPitch(benchmark::State& state) {
  zv::bench::runToolOn(state, kSong, "sox", "-t f32 /dev/null tempo 1.2 pitch 200");
}

// From channelPlay until the first block of a fresh MP3 stream is rendered on a manual device.
void enginePlayToFirstBlock(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kSong);
  if (path.empty()) return;
  if (!init(0, kSampleRate, kDeviceManual)) {
    state.SkipWithError("cannot open the manual device");
    return;
  }
  const std::int64_t blockFrames = std::int64_t(getConfig(Config::UpdatePeriodMs)) * kSampleRate / 1000;
  std::vector<float> out(std::size_t(blockFrames) * kChannels);
  for (auto _ : state) {
    state.PauseTiming();
    const Handle h = streamCreateFile(path, 0);
    state.ResumeTiming();
    channelPlay(h, true);
    benchmark::DoNotOptimize(renderDevice(0, out.data(), blockFrames));
    state.PauseTiming();
    streamFree(h);
    state.ResumeTiming();
  }
  freeAll();
}

}  // namespace

BENCHMARK(engineDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(mpg123Decode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(engineTempoPitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(soxTempoPitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(engineTempoNeutral)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(enginePlayToFirstBlock)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(50);

int main(int argc, char** argv) {
  return zv::bench::runWithSummary(argc, argv,
                                   {
                                       {"MP3 decode vs mpg123", "engineDecode", "mpg123Decode", 0.9},
                                       {"tempo 1.2 + pitch +2 vs sox", "engineTempoPitch", "soxTempoPitch", 1.0},
                                       {"tempo stream at 100 %, key 0 vs decode", "engineTempoNeutral", "engineDecode", 0.95},
                                   },
                                   {{"play to first rendered block", "enginePlayToFirstBlock", 0.020}});
}
