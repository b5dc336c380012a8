// Waveform peaks of a 4-minute 44.1 kHz stereo MP3 at 30 ms buckets against mpg123 decoding the same
// file: the editor waits for the peaks when it opens a song.
#include "bench_support.h"
#include "playback/files/waveform_peaks.h"

#include <QString>

namespace {

constexpr const char* kSong = "song-4min.mp3";

void waveformPeaks(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kSong);
  if (path.empty()) return;
  const QString file = QString::fromStdString(path);
  for (auto _ : state) {
    const std::vector<float> peaks = zv::GetWaveformPeaks(file, 30, 240.0);
    if (peaks.size() < 7900) state.SkipWithError("too few peaks");
    benchmark::DoNotOptimize(peaks.data());
  }
}

void mpg123Decode(benchmark::State& state) { zv::bench::runToolOn(state, kSong, "mpg123 -q -s", "> /dev/null"); }

}  // namespace

BENCHMARK(waveformPeaks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(mpg123Decode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
  return zv::bench::runWithSummary(argc, argv, {{"waveform peaks vs mpg123 decode", "waveformPeaks", "mpg123Decode", 0.9}},
                                   {});
}
