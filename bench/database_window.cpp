// The database window over a library of 100,000 songs: the search-and-replace batch over every title
// against sqlite3's own replace() on a copy of the file, and the interchange import of 100,000 lines
// against sqlite3's .import of the same file into a plain table (goal for each: within 4x); the window
// opened to its first painted grid (under 1 s), a keystroke in the title filter (under 50 ms) and a
// header-click sort (under 300 ms).
#include "bench_support.h"
#include "library/database/data_module.h"
#include "library/database/settings_config.h"
#include "library/files/dbex_import.h"
#include "library/windows/database_window.h"
#include "library/windows/search_replace_songs_window.h"
#include "library_fixture.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/state/paths.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

namespace {

// main builds a library in a temporary folder, opens it as the shared DMMain, and the benchmarks
// then time the window's own operations against sqlite3 run from the shell. Work the window asks
// to have done later lands in gPending, and the benchmark that caused it runs it with runPending
// inside its timed loop. All benchmarks use the same live database, so what one writes the next
// ones find. The paths here have to be filled before the first benchmark starts.
QString gTemplate, gLive, gDir;
std::deque<std::function<void()>> gPending;

// Each job leaves the queue before it runs, because it may queue more work; the loop goes on until
// that has run too. Qt's own events get one turn at the end.
void runPending() {
  while (!gPending.empty()) {
    auto work = std::move(gPending.front());
    gPending.pop_front();
    work();
  }
  QCoreApplication::processEvents();
}

std::unique_ptr<zv::TFormDB> openWindow() {
  auto f = std::make_unique<zv::TFormDB>(nullptr);
  f->show();
  // grab() paints at once, without waiting for the event loop, so the caller's time includes the
  // painting.
  f->GridDB->viewport()->grab();  // the first painted grid
  return f;
}

// The direction turns round on each pass so that there is always a full set of titles to change:
// the first pass makes Song into Tune, the second makes Tune into Song again.
void BM_SearchReplaceTitles(benchmark::State& state) {
  auto f = openWindow();
  bool forward = true;
  for (auto _ : state) {
    auto* w = new zv::TFormSearchReplaceSongs(*f);
    w->EditSearch->setText(forward ? "Song" : "Tune");
    w->EditReplace->setText(forward ? "Tune" : "Song");
    w->ComboColumn->setCurrentIndex(1);
    w->ButtonSearchClick();
    runPending();
    state.PauseTiming();
    // Counted with the clock stopped: a batch that skipped rows would look fast, so anything but
    // 100,000 titles with the new word fails the benchmark.
    const int changed = zv::DMMain->DB.scalar(QString("SELECT COUNT(*) FROM SONGS WHERE TITLE LIKE '%1%'")
                                                  .arg(forward ? "Tune" : "Song")).toInt();
    state.ResumeTiming();
    if (changed != 100000) {
      state.SkipWithError(QString("%1 titles replaced").arg(changed).toLatin1().constData());
      break;
    }
    forward = !forward;
  }
}
// An even number of passes puts the word Song back into the titles, which the sqlite3 replacement
// needs to find in its copy of the live file.
BENCHMARK(BM_SearchReplaceTitles)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_Sqlite3Replace(benchmark::State& state) {
  const std::string copy = (gDir + "/copy.db").toStdString();
  for (auto _ : state) {
    state.PauseTiming();
    // QFile::copy does not overwrite, so the last pass's copy goes first. A fresh copy is needed
    // each time, since a replaced one has no Song left to change.
    QFile::remove(QString::fromStdString(copy));
    QFile::copy(gLive, QString::fromStdString(copy));
    state.ResumeTiming();
    if (std::system(("sqlite3 '" + copy + "' \"UPDATE SONGS SET TITLE = replace(TITLE, 'Song', 'Tune')\"").c_str()))
      state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3Replace)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ImportDbEx(benchmark::State& state) {
  auto f = openWindow();
  for (auto _ : state) {
    // Starts false, so an import that never calls back counts as failed. The callback holds a
    // reference to it, so the queue is run before this pass ends.
    bool ok = false;
    f->ImportDbEx("/base", [&](bool good, const QString&) { ok = good; });
    runPending();
    if (!ok) state.SkipWithError("import failed");
  }
}
BENCHMARK(BM_ImportDbEx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Sqlite3Import(benchmark::State& state) {
  const std::string copy = (gDir + "/plain.db").toStdString();
  const std::string file = (zv::DataFolder + "/" + zv::DbexFileName).toStdString();
  QString cols;
  // Builds "F1 TEXT, F2 TEXT" and so on to F22, one column for each field of a line from
  // writeDbex; the last field is the empty one after the closing bar.
  for (int i = 1; i <= 22; ++i) cols += QString(i > 1 ? ", F%1 TEXT" : "F%1 TEXT").arg(i);
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(QString::fromStdString(copy));
    std::system(("sqlite3 '" + copy + "' 'CREATE TABLE T (" + cols.toStdString() + ")'").c_str());
    state.ResumeTiming();
    // The single quotes keep the shell from taking the bar for a pipe.
    if (std::system(("sqlite3 '" + copy + "' '.separator |' '.import " + file + " T'").c_str()))
      state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_Sqlite3Import)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto f = openWindow();
    // Closing the window is left out of the time; only building, showing and painting it count.
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each pass sets a text one character longer than the last: the ten passes go from "s" to "song
// numbe". The modulo would start again after 16 characters.
void BM_TitleFilterKeystroke(benchmark::State& state) {
  auto f = openWindow();
  const QString typed = "song number 4711";
  int i = 0;
  for (auto _ : state) {
    f->EditTitle->setText(typed.left(i % typed.size() + 1));
    ++i;
  }
}
BENCHMARK(BM_TitleFilterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeaderSort(benchmark::State& state) {
  auto f = openWindow();
  const int singer = f->GetMemberIndex("SINGER"), title = f->GetMemberIndex("TITLE");
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f->QSongs().Refresh();  // each sort is made anew
    state.ResumeTiming();
    // Title on even passes, singer on odd ones, so no column is clicked twice running.
    f->GridDBHeaderClick(i++ % 2 ? singer : title);
  }
}
BENCHMARK(BM_HeaderSort)->Unit(benchmark::kMillisecond)->Iterations(10);

bool writeDbex(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray text;
  for (int i = 1; i <= 100000; ++i)
    text += QString("%1|Song number %2|Singer %3|Author %4|list%1\\Song number %2.kar|Y|KAR|120|100|0|80|100|64|40|"
                    "0|0|0|0||0|0|\n")
                .arg(i % 40 + 1)
                .arg(i)
                .arg(i % 997)
                .arg(i % 503)
                .toLatin1();
  return f.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is made, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = dir.path();
  zv::SettingsConfigPath = gDir + "/settings.config";
  zv::DataFolder = gDir;
  if (!dir.isValid() || !zv::bench::makeSongLibrary(gDir, gTemplate, gLive) ||
      !writeDbex(gDir + "/" + zv::DbexFileName)) {
    std::fprintf(stderr, "cannot make the 100,000-song database\n");
    return 1;
  }
  zv::DatabaseFilePath = gLive;
  zv::DMMain = std::make_unique<zv::TDMMain>();
  if (!zv::DMMain->OpenDatabase(gTemplate, gLive)) {
    std::fprintf(stderr, "cannot open the database\n");
    return 1;
  }
  zv::DMMain->UpgradeDatabase();
  // The tempo and volume an import gives, so that the rows pass the grid's range checks.
  zv::DMMain->DB.exec("UPDATE SONGS SET TEMPO_NEW = 100, GENERAL_VOLUME = 80");
  // Nobody is there to answer a message box, so its text goes to stderr.
  zv::SetInfoMessagePresenter([](const QString& t) { std::fprintf(stderr, "box: %s\n", qPrintable(t)); });
  // Drops the owner and the delay, so the waiting time does not enter the figures.
  zv::SetDelayedCaller([](QObject*, int, std::function<void()> work) { gPending.push_back(std::move(work)); });
  // A goal of 0.25 allows four times the reference's time: 400 ms against sqlite3's 100 ms just
  // passes.
  const int status = zv::bench::runWithSummary(
      argc, argv,
      {{"replace in 100,000 titles vs sqlite3", "BM_SearchReplaceTitles", "BM_Sqlite3Replace", 0.25},
       {"import of 100,000 lines vs sqlite3 .import", "BM_ImportDbEx", "BM_Sqlite3Import", 0.25}},
      {{"window to its first painted grid", "BM_OpenWindow", 1.0},
       {"title filter keystroke", "BM_TitleFilterKeystroke", 0.05},
       {"header-click sort", "BM_HeaderSort", 0.3}});
  zv::FormDB = nullptr;
  // Closes the database while the application and the temporary folder still exist.
  zv::DMMain.reset();
  return status;
}
