// The song store over a library of 100,000 songs: loading the 41 lists against the sqlite3 tool reading the
// same rows from the same file (goal: within 1.5x of its time), and filtering the lists as the user types
// (goal: every keystroke answered in under 16 ms, whether it drops most songs found or brings them back).
#include "bench_support.h"
#include "library/database/data_module.h"
#include "library/database/settings_config.h"
#include "library/songs/song_store.h"
#include "library_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>

namespace {

QString gTemplate, gLive, gScript;
std::unique_ptr<zv::TDMMain> gDm;

// The statements the store runs for the 41 lists of the template's sort settings (title, ascending).
bool writeReferenceScript(const QString& path) {
  const QString columns = "ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, KARAOKE, CHORDS, EDITED, MIME";
  QString text = QString("SELECT %1 FROM SONGS ORDER BY UPPER(TITLE) ASC;\n").arg(columns);
  for (int k = 1; k <= 40; ++k)
    text += QString("SELECT %1 FROM SONGS WHERE ID_SONGLIST = %2 ORDER BY UPPER(TITLE) ASC;\n").arg(columns).arg(k);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
}

void BM_LoadAllLists(benchmark::State& state) {
  for (auto _ : state) {
    zv::TZonvaleSongs store(*gDm);
    if (!store.LoadLists(0, 40) || store.Songs(0).size() != 100000) {
      state.SkipWithError("loading failed");
      break;
    }
  }
}
BENCHMARK(BM_LoadAllLists)->Unit(benchmark::kMillisecond);

void BM_Sqlite3AllLists(benchmark::State& state) {
  zv::bench::runCommand(state, "sqlite3 '" + gLive.toStdString() + "' < '" + gScript.toStdString() + "' > /dev/null");
}
BENCHMARK(BM_Sqlite3AllLists)->Unit(benchmark::kMillisecond);

// The time between two keystrokes of a fast typist, in which nothing is timed.
void betweenKeystrokes(benchmark::State& state) {
  state.PauseTiming();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  state.ResumeTiming();
}

// One keystroke per iteration, typing a search over all forty lists with file names and singers included.
void BM_FilterKeystroke(benchmark::State& state) {
  zv::TZonvaleSongs store(*gDm);
  store.LoadLists(0, 40);
  const QString typed = "song number 4711";
  zv::TListSongs shown;
  store.ReadSongs(0, "s", true, shown);  // the first filtered read prepares the lists' search texts
  int i = 0;
  for (auto _ : state) {
    const QString filter = typed.left(i % typed.size() + 1);
    betweenKeystrokes(state);
    benchmark::DoNotOptimize(store.ReadSongs(0, filter, true, shown));
    ++i;
  }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(64);

// One keystroke that turns the search Before into After, the list shown holding Before's songs.
void BM_OneKeystroke(benchmark::State& state, const char* before, const char* after) {
  zv::TZonvaleSongs store(*gDm);
  store.LoadLists(0, 40);
  zv::TListSongs shown;
  for (auto _ : state) {
    state.PauseTiming();
    store.ReadSongs(0, before, true, shown);
    state.ResumeTiming();
    betweenKeystrokes(state);
    benchmark::DoNotOptimize(store.ReadSongs(0, after, true, shown));
  }
}
// A letter that leaves a ninth of the songs found before, and a deleted one that brings them all back.
BENCHMARK_CAPTURE(BM_OneKeystroke, narrowing, "song number ", "song number 4")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_OneKeystroke, widening, "song number 4", "song number ")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The first letter typed into a list just loaded and opened unfiltered.
void BM_FirstKeystroke(benchmark::State& state) {
  zv::TZonvaleSongs store(*gDm);
  zv::TListSongs shown;
  for (auto _ : state) {
    state.PauseTiming();
    shown.clear();
    store.LoadLists(0, 40);
    store.ReadSongs(0, "", true, shown);
    state.ResumeTiming();
    betweenKeystrokes(state);
    benchmark::DoNotOptimize(store.ReadSongs(0, "s", true, shown));
  }
}
BENCHMARK(BM_FirstKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  zv::SettingsConfigPath = dir.path() + "/settings.config";
  gScript = dir.path() + "/lists.sql";
  if (!dir.isValid() || !zv::bench::makeSongLibrary(dir.path(), gTemplate, gLive) || !writeReferenceScript(gScript)) {
    std::fprintf(stderr, "cannot make the 100,000-song database\n");
    return 1;
  }
  gDm = std::make_unique<zv::TDMMain>();
  if (!gDm->OpenDatabase(gTemplate, gLive)) {
    std::fprintf(stderr, "cannot open the database\n");
    return 1;
  }
  if (const char* p = std::getenv("ZV_PRAGMA")) gDm->DB.exec(p);
  const int status = zv::bench::runWithSummary(
      argc, argv, {{"41 lists of 100,000 songs vs sqlite3", "BM_LoadAllLists", "BM_Sqlite3AllLists", 1 / 1.5}},
      {{"filter keystroke, 100,000 songs", "BM_FilterKeystroke", 0.016},
       {"first keystroke, 100,000 songs", "BM_FirstKeystroke", 0.016},
       {"letter leaving 11,111 of 100,000", "BM_OneKeystroke/narrowing", 0.016},
       {"deleted letter, all 100,000 back", "BM_OneKeystroke/widening", 0.016}});
  gDm.reset();
  return status;
}
