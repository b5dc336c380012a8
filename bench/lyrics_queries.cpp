// The tick's lyric queries over a long song: the sung text is rebuilt from the first entry on every call.
#include "lyrics/lyric_queries.h"
#include "playback/state/player_state.h"

#include <benchmark/benchmark.h>

namespace {

// 2,000 syllables, a new line every eight, 250 ms apart.
void makeSong() {
  zv::SyncLyrics.clear();
  for (int i = 0; i < 2000; ++i) {
    const QString syllable = (i % 8 == 0 ? QStringLiteral("\n") : QString()) + QStringLiteral("la") + QString::number(i % 10);
    zv::SyncLyrics.push_back(zv::AUDIO_MARK{std::uint32_t(i * 250), syllable});
  }
  zv::SyncLyricCount = int(zv::SyncLyrics.size());
}

void BM_GetSungTextAt(benchmark::State& state) {
  makeSong();
  int t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zv::GetSungTextAt(t));
    t = (t + 100) % 500000;  // the whole song, tick by tick
  }
}
BENCHMARK(BM_GetSungTextAt);

void BM_GetSungTextAtEnd(benchmark::State& state) {
  makeSong();
  for (auto _ : state) benchmark::DoNotOptimize(zv::GetSungTextAt(499900));
}
BENCHMARK(BM_GetSungTextAtEnd);

}  // namespace

BENCHMARK_MAIN();
