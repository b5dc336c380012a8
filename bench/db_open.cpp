// Opening the song database and counting its songs, for a library of 100,000 songs (goal: under 50 ms).
#include "bench_support.h"
#include "library/database/data_module.h"
#include "library/database/settings_config.h"
#include "library_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Two benchmarks open the same prepared library, one also counting its songs, so their difference
// shows roughly what the count and the explicit close cost. main makes the files and fills both
// paths before either runs.
QString gTemplate, gLive;

void BM_OpenAndCount(benchmark::State& state) {
  for (auto _ : state) {
    // A new object on each pass, so no pass finds the database already open.
    zv::TDMMain dm;
    if (!dm.OpenDatabase(gTemplate, gLive) || dm.GetSongCount() != 100000) {
      state.SkipWithError("open or count failed");
      break;
    }
    dm.CloseDatabase();
  }
}
BENCHMARK(BM_OpenAndCount)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
  for (auto _ : state) {
    // Goes out of scope within the pass, so its destructor is timed too.
    zv::TDMMain dm;
    if (!dm.OpenDatabase(gTemplate, gLive)) {
      state.SkipWithError("open failed");
      break;
    }
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // Set before any TDMMain exists, to point the settings at the temporary folder.
  zv::SettingsConfigPath = dir.path() + "/settings.config";
  if (!dir.isValid() || !zv::bench::makeSongLibrary(dir.path(), gTemplate, gLive)) {
    std::fprintf(stderr, "cannot make the 100,000-song database\n");
    return 1;
  }
  return zv::bench::runWithSummary(argc, argv, {},
                                   {{"open + count, 100,000 songs", "BM_OpenAndCount", 0.050},
                                    {"open, 100,000 songs", "BM_Open", 0.050}});
}
