// Reading and writing a 1 MB karaoke-like MIDI file through the MIDI file reader/writer (goal: under
// 20 ms each).
#include "bench_support.h"
#include "playback/midi/midi_file2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Times loading and saving one large MIDI file. main writes the song into a temporary directory
// and sets both paths before the benchmarks run; reading loads gSong on every pass, while writing
// loads and sorts it once, untimed, then saves to gOut on every pass.
QString gSong, gOut;

void BM_Read1MB(benchmark::State& state) {
  zv::TMidiFile2 midi;
  for (auto _ : state) {
    if (!midi.ReadFromFile(gSong)) {
      state.SkipWithError("read failed");
      break;
    }
  }
  state.counters["events"] = zv::MidiEventCount;
}
BENCHMARK(BM_Read1MB)->Unit(benchmark::kMillisecond);

void BM_Write1MB(benchmark::State& state) {
  zv::TMidiFile2 midi;
  if (!midi.ReadFromFile(gSong)) {
    state.SkipWithError("read failed");
    return;
  }
  zv::SortMidiEventArray(0, zv::MidiEventCount - 1);
  // A view without a copy, so it is made after the load that fills the shared array.
  const std::span<const zv::MFile2Events> events(zv::MidiEvents.data(), std::size_t(zv::MidiEventCount));
  for (auto _ : state) {
    if (!midi.SaveToFile(gOut, events)) {
      state.SkipWithError("write failed");
      break;
    }
  }
}
BENCHMARK(BM_Write1MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gSong = dir.path() + "/song.mid";
  gOut = dir.path() + "/out.mid";
  QFile f(gSong);
  // A failed write returns -1, which also falls below the 1,000,000-byte minimum.
  if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(QByteArray::fromStdString(zv::bench::denseMidiFile(true))) < 1'000'000) {
    std::fprintf(stderr, "cannot write the 1 MB MIDI file\n");
    return 1;
  }
  // Closing flushes QFile's buffer, so the benchmarks find the whole song on disk.
  f.close();
  return zv::bench::runWithSummary(argc, argv, {},
                                   {{"read a 1 MB MIDI file", "BM_Read1MB", 0.020},
                                    {"write a 1 MB MIDI file", "BM_Write1MB", 0.020}});
}
