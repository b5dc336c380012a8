// Opening the song database and counting its songs, for a library of 100,000 songs (goal: under 50 ms).
#include "bench_support.h"
#include "library/data_module.h"
#include "library/database_template.h"
#include "library/settings_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

QString gTemplate, gLive;

// 100,000 songs spread over the forty lists, with paths and titles of a realistic length.
bool makeLibrary(const QString& folder) {
  gTemplate = folder + "/ZONVALE.ZVMDB";
  gLive = folder + "/Database/ZONVALE.ZVMDB";
  QDir().mkpath(folder + "/Database");
  if (!zv::MakeTemplateDatabase(gTemplate) || !zv::MakeTemplateDatabase(gLive)) return false;
  zv::db::Database db;
  if (!db.open(gLive)) return false;
  zv::db::TransactionGuard tr(db);
  const int n = db.exec(
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000) "
      "INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, CHORDS, PROG, "
      "START_POS, END_POS, EDITED, MD5) "
      "SELECT I, (I % 40) + 1, '/home/singer/Documents/Zonvale/list' || ((I % 40) + 1) || '/Song number ' || I || "
      "'.kar', 'Song number ' || I, 'Singer ' || (I % 997), 'Author ' || (I % 503), 'KAR', 'Y', 'N', I * 10, 0, 0, "
      "'N', '00000000000000000000000000000000' FROM N");
  return n == 100000 && tr.commit();
}

void BM_OpenAndCount(benchmark::State& state) {
  for (auto _ : state) {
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
  zv::SettingsConfigPath = dir.path() + "/settings.config";
  if (!dir.isValid() || !makeLibrary(dir.path())) {
    std::fprintf(stderr, "cannot make the 100,000-song database\n");
    return 1;
  }
  return zv::bench::runWithSummary(argc, argv, {},
                                   {{"open + count, 100,000 songs", "BM_OpenAndCount", 0.050},
                                    {"open, 100,000 songs", "BM_Open", 0.050}});
}
