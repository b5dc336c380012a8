// Search as you type over 100,000 songs on the real main window, offscreen: all songs open (slot 42), a
// typist's keys into the search box, deletions that bring songs back included; for each key the time
// from the key event to the end of the grid's paint of the new rows, in the single-column and the
// multi-column layout. The median and the worst against 16 ms, and our median against the sqlite3 tool
// running the same filters as LIKE queries on the same file (goal: at most 1.2x its time per query).
#include "bench_support.h"
#include "library_fixture.h"

#include "library/database/database_lifecycle.h"
#include "library/lists/current_list.h"
#include "library/songs/songlist_slots.h"
#include "platform/audio/audio.h"
#include "playback/messages/log.h"
#include "playback/midi/sound_banks.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/splash_window.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

QString gLive, gScript;
std::unique_ptr<zv::TFormLoading> gSplash;
double gSqliteSecondsPerQuery = -1;
double gOurMedian[2] = {-1, -1};
double gOurCpuMedian[2] = {-1, -1};

// The CPU time the calling (main) thread has used, in seconds.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The typist: a title typed, a typo and its deletion, the search emptied again letter by letter.
const QString kTyped = QStringLiteral("song number 47x\b11\b\b\b\b\b\b\b\b\b\b\b\b\b\b");

// The filters the keys leave in the box, one per key.
QStringList filtersOfTyping() {
  QStringList out;
  QString text;
  for (const QChar c : kTyped) {
    if (c == QLatin1Char('\b')) text.chop(1);
    else text += c;
    out << text;
  }
  return out;
}

// The same search as LIKE queries: title, file name and singer (the search also by singer and more),
// the songs in list order and each list by title, one query per key.
bool writeReferenceScript(const QString& path) {
  QString text;
  for (const QString& f : filtersOfTyping()) {
    QString like = f.trimmed();
    like.replace(QLatin1Char('\''), QStringLiteral("''"));
    text += QStringLiteral("SELECT ID, TITLE, FILENAME, SINGER FROM SONGS WHERE TITLE LIKE '%%1%' OR FILENAME LIKE "
                           "'%%1%' OR SINGER LIKE '%%1%' ORDER BY ID_SONGLIST, UPPER(TITLE);\n")
                .arg(like);
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

class PaintWatch : public QObject {
public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void typeIntoSearch(benchmark::State& state, bool multiColumn) {
  zv::TwMainW* w = zv::wMainW;
  if (!w) {
    state.SkipWithError("the main window did not start");
    return;
  }
  zv::SONGLIST_BOTTOM = multiColumn;
  zv::CHECK_EXTDB = true;
  w->EditSearch->clear();
  zv::CurrentSonglist = zv::SlotAllSonglists;
  zv::LastOpenedSonglist = -1;
  zv::OPEN_SONGLIST(QString(), true);
  QCoreApplication::processEvents();
  if (zv::CurrentListSongs.size() != 100000) {
    state.SkipWithError("the all-songs view does not hold the 100,000 songs");
    return;
  }
  w->EditSearch->setFocus();
  PaintWatch watch;
  w->StringGrid1->viewport()->installEventFilter(&watch);
  std::vector<double> times, cpu;
  for (auto _ : state) {
    times.clear();
    cpu.clear();
    for (const QChar c : kTyped) {
      watch.painted = false;
      QElapsedTimer clock;
      const double cpuStart = threadCpuSeconds();
      clock.start();
      if (c == QLatin1Char('\b')) QTest::keyClick(w->EditSearch, Qt::Key_Backspace);
      else QTest::keyClick(w->EditSearch, c.toLatin1());
      for (int i = 0; i < 100 && !watch.painted; ++i) QCoreApplication::processEvents();
      times.push_back(double(clock.nsecsElapsed()) / 1e9);
      cpu.push_back(threadCpuSeconds() - cpuStart);
    }
    double total = 0;
    for (double t : times) total += t;
    state.SetIterationTime(total / double(times.size()));
  }
  w->StringGrid1->viewport()->removeEventFilter(&watch);
  std::sort(times.begin(), times.end());
  std::sort(cpu.begin(), cpu.end());
  if (times.empty()) return;
  const double median = times[times.size() / 2], cpuMedian = cpu[cpu.size() / 2];
  gOurMedian[multiColumn ? 1 : 0] = median;
  gOurCpuMedian[multiColumn ? 1 : 0] = cpuMedian;
  state.counters["median_ms"] = median * 1e3;
  state.counters["worst_ms"] = times.back() * 1e3;
  state.counters["cpu_median_ms"] = cpuMedian * 1e3;
  std::printf("%s: per keystroke median %.2f ms, worst %.2f ms (limit 16 ms) %s; main-thread CPU median %.2f ms, "
              "worst %.2f ms\n",
              multiColumn ? "multi-column" : "single-column", median * 1e3, times.back() * 1e3,
              times.back() <= 0.016 ? "ok" : "OVER LIMIT", cpuMedian * 1e3, cpu.back() * 1e3);
  std::fflush(stdout);
}

void BM_TypingSingleColumn(benchmark::State& state) { typeIntoSearch(state, false); }
BENCHMARK(BM_TypingSingleColumn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_TypingMultiColumn(benchmark::State& state) { typeIntoSearch(state, true); }
BENCHMARK(BM_TypingMultiColumn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One sqlite3 process runs the whole sequence; the time per query is what a keystroke costs it.
void BM_Sqlite3Filters(benchmark::State& state) {
  const std::string command = "sqlite3 '" + gLive.toStdString() + "' < '" + gScript.toStdString() + "' > /dev/null";
  QElapsedTimer clock;
  std::int64_t runs = 0;
  clock.start();
  zv::bench::runCommand(state, command);
  runs = state.iterations();
  const double queries = double(filtersOfTyping().size());
  if (runs > 0) gSqliteSecondsPerQuery = double(clock.nsecsElapsed()) / 1e9 / double(runs) / queries;
}
BENCHMARK(BM_Sqlite3Filters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QString templatePath;
  gScript = dir.path() + "/filters.sql";
  if (!dir.isValid() || !zv::bench::makeSongLibrary(dir.path() + "/lib", templatePath, gLive) ||
      !writeReferenceScript(gScript)) {
    std::fprintf(stderr, "cannot make the 100,000-song database\n");
    return 1;
  }
  // The program in a home of its own whose first start copies the 100,000-song database.
  qputenv("HOME", (dir.path() + "/home").toUtf8());
  QDir().mkpath(dir.path() + "/home");
  zv::DatabaseTemplateFile = gLive;
  zv::AppFolder = dir.path() + "/app";
  QDir().mkpath(zv::AppFolder);
  zv::SetApplicationEnder([] {});
  zv::SetInfoMessagePresenter([](const QString&) {});
  zv::SET_DEFAULT_OPTIONS();
  gSplash = std::make_unique<zv::TFormLoading>(QStringList{});
  gSplash->show();
  gSplash->Timer1Timer();
  QCoreApplication::processEvents();
  if (zv::wMainW) {
    zv::wMainW->TimerEvent->stop();
    zv::wMainW->resize(1280, 800);
    zv::wMainW->show();
    QCoreApplication::processEvents();
  }
  benchmark::Initialize(&argc, argv);
  zv::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nsummary\n");
  for (int layout = 0; layout < 2; ++layout) {
    const char* name = layout ? "multi-column" : "single-column";
    if (gOurMedian[layout] <= 0 || gSqliteSecondsPerQuery <= 0) {
      std::printf("  %-34s not measured\n", name);
      continue;
    }
    const double ratio = gOurMedian[layout] / gSqliteSecondsPerQuery;
    std::printf("  %s keystroke vs sqlite3 query: %.2f ms vs %.2f ms = %.2fx (goal at most 1.2x) %s; "
                "main-thread CPU %.2f ms\n",
                name, gOurMedian[layout] * 1e3, gSqliteSecondsPerQuery * 1e3, ratio, ratio <= 1.2 ? "ok" : "OVER GOAL",
                gOurCpuMedian[layout] * 1e3);
  }
  std::fflush(stdout);
  gSplash.reset();
  // The engine's threads end before the statics go: the sync thread's own would wait for it forever.
  zv::audio::freeAll();
  return 0;
}
