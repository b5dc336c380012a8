// Time from START_SONG to the first rendered block, for a karaoke MIDI (sound banks loaded) and for
// a 3-minute MP3; the median of 50 starts each. The lyrics layer is installed as in the program, so every
// lyrics and chord reader that finds nothing in the MP3 is part of its start.
#include "bench_support.h"
#include "lyrics/lyrics_layer.h"
#include "playback/options.h"
#include "playback/player_state.h"
#include "playback/song_start.h"
#include "playback/sound_banks.h"
#include "platform/audio/audio.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace zv;

// Each start is timed by itself; the counter "median_ms" is the median of the 50.
void startToFirstBlock(benchmark::State& state, const std::string& song) {
  if (song.empty()) return;
  std::vector<float> block(441 * 2);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    PlaySongAt(0, QString::fromStdString(song));
    audio::renderDevice(0, block.data(), 441);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
}

void BM_StartMidi(benchmark::State& state) { startToFirstBlock(state, bench::fixture(state, "karaoke-16ch.mid")); }
void BM_StartMp3(benchmark::State& state) { startToFirstBlock(state, bench::fixture(state, "song-3min.mp3")); }

BENCHMARK(BM_StartMidi)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartMp3)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  audio::init(0, audio::kSampleRate, audio::kDeviceManual);
  SET_DEFAULT_OPTIONS();
  InstallLyricsLayer();
  if (const char* dir = std::getenv("ZV_BENCH_FIXTURES")) {
    AppFolder = QString::fromUtf8(dir) + "/..";  // the banks beside the program
    LoadSoundBanks();
  }
  const int rc = bench::runWithSummary(argc, argv, {},
                                       {{"START_SONG to first block, MIDI", "BM_StartMidi", 0.030},
                                        {"START_SONG to first block, MP3", "BM_StartMp3", 0.030}});
  audio::freeAll();
  return rc;
}
