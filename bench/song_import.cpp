// The song import as the file browser drives it, over a folder of 5,000 small songs in the mix a karaoke
// user has (goal: 2,000 files a second, and within 2.5x a plain reader of the same files' tags, stream
// facts and MIDI lyric events in one process), against `find` and the sqlite3 tool inserting the same
// rows; the database side alone (goal: within 2x of the reference); a folder of 20,000 songs (goal: at most
// 4.5x the 5,000: it grows linearly) and the browser window's own import of it, events processed and panels
// painted (goal: at most 1.2x the library loop, the window never waiting 100 ms for its events); the
// browser listing the 5,000 (goal: under 100 ms); the probe of a 3-minute MP3 (goal: under 10 ms); and the
// file search over 50,000 files against `find` with the same patterns (goal: within 2x).
#include "../tests/lyrics/lyrics_fixtures.h"
#include "bench_support.h"
#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/database/database_template.h"
#include "library/database/settings_config.h"
#include "library/files/file_search.h"
#include "library/files/song_import.h"
#include "library/files/song_titles.h"
#include "library/lists/library_layer.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "lyrics/lyrics_layer.h"
#include "media/browser/browser_window.h"
#include "platform/zip/zip_archive.h"
#include "playback/messages/log.h"
#include "playback/midi/midi_file_utility.h"
#include "playback/midi/sound_banks.h"
#include "playback/players/zmt_package.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/text/code_page.h"
#include "qt_file_fixtures.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace {

using namespace zv;

constexpr int kBatch = 1000;
const QString kSongMasks = "*.mid;*.kar;*.mp3;*.wav;*.cdg;*.zip;*.zmt;*.pdf;*.txt;*.jpg;*.png;*.mp4;*.avi;*.ytb";

QString gRoot, gSongsFolder, gBigFolder, gTree, gInserts, gEmptyDb;
QStringList gSongFiles, gBigFiles;
TListSongs gRows;  // what the first import stored, for the database-only run

bool sh(const QString& command) { return std::system(command.toLocal8Bit().constData()) == 0; }
QString q(const QString& path) { return "'" + path + "'"; }

// ---- the folder of 5,000 songs ----------------------------------------------------------------

QString makeTemplates(const QString& dir) {
  QDir().mkpath(dir);
  // A karaoke MIDI of 16 bars with a lyric syllable on every beat.
  test::SmfTrack music, words;
  music.tempo(0, 500000).program(0, 0, 0);
  for (int i = 0; i < 64; ++i) music.note(std::uint32_t(i * 480), 400, 0, 60 + i % 12);
  for (int i = 0; i < 64; ++i) words.meta(std::uint32_t(i * 480), 5, i % 8 == 7 ? "la\r" : "la ");
  test::writeSmf((dir + "/t.kar").toStdString(), 1, 480, {music, words});
  // MP3s of 10 and 20 s, a WAV of 3 s with its LRC, a CD+G member.
  if (!sh("sox -n -r 44100 -c 2 -b 16 " + q(dir + "/10.wav") + " synth 10 sine 220-660 gain -6") ||
      !sh("sox -n -r 44100 -c 2 -b 16 " + q(dir + "/20.wav") + " synth 20 sine 330 gain -6") ||
      !sh("lame --quiet -b 128 " + q(dir + "/10.wav") + " " + q(dir + "/t10.mp3")) ||
      !sh("lame --quiet -b 128 " + q(dir + "/20.wav") + " " + q(dir + "/t20.mp3")) ||
      !sh("sox -n -r 22050 -c 1 -b 16 " + q(dir + "/t.wav") + " synth 3 sine 440 gain -6"))
    return "sox or lame failed";
  const QByteArray mp3 = test::readFileBytes(dir + "/t10.mp3");
  test::writeFileBytes(dir + "/sync.mp3", mp3 + ToCodePageBytes("<ZV5SYNCT>1000|Hel|1500|lo|2000|\n|2500|\nwor|3000|ld|0||/<ZV5SYNCT>"));
  test::writeFileBytes(dir + "/sylt.mp3",
                       test::id3Tag(3, test::syltBody({{1000, "Hel"}, {1500, "lo "}, {2000, "\nworld"}})) + mp3);
  test::writeFileBytes(dir + "/t.lrc", "[00:00.50]First line\n[00:01.50]Second line\n");
  test::writeFileBytes(dir + "/t.cdg", QByteArray(24 * 300, '\0'));
  QString error;
  if (!zip::writeArchive(dir + "/t.zip", {}, {dir + "/t10.mp3", dir + "/t.cdg"}, false, error)) return error;
  Tzmt h;
  h.setTitle("Package song");
  h.setArtist("Artist");
  h.setMaintrack("t.wav");
  h.setHaveTags(0, -1);
  test::writeFileBytes(dir + "/pkg/" + kZmtHeaderName, QByteArray(reinterpret_cast<const char*>(h.bytes.data()), Tzmt::kSize));
  QFile::copy(dir + "/t.wav", dir + "/pkg/t.wav");
  if (!zip::writeArchive(dir + "/t.zmt", ZmtPackagePassword, {dir + "/pkg/" + kZmtHeaderName, dir + "/pkg/t.wav"}, false,
                         error))
    return error;
  test::writeFileBytes(dir + "/t.pdf", "%PDF-1.4\n%%EOF\n");
  test::writeFileBytes(dir + "/t.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(2000, '\0'));
  test::writeFileBytes(dir + "/t.mp4", QByteArray(4000, '\0'));
  test::writeFileBytes(dir + "/t.txt", "words of a song\n");
  return {};
}

// Hard links under distinct names: the files are separate songs to the import, one copy on the disk.
bool addCopies(const QString& folder, QStringList& files, const QString& from, const QString& stem, const QString& ext,
               int count, bool withLrc = false) {
  for (int i = 0; i < count; ++i) {
    const QString name = folder + QString("/%1 %2.%3").arg(stem).arg(i, 5, 10, QLatin1Char('0')).arg(ext);
    if (::link(from.toLocal8Bit().constData(), name.toLocal8Bit().constData()) != 0) return false;
    if (withLrc) {
      const QString lrc = name.left(name.size() - ext.size()) + "lrc";
      if (::link((QFileInfo(from).absolutePath() + "/t.lrc").toLocal8Bit().constData(), lrc.toLocal8Bit().constData()) != 0)
        return false;
    }
    files << name;
  }
  return true;
}

// The mix of 5,000 songs, `times` times over, in one folder.
bool makeMix(const QString& t, const QString& folder, QStringList& files, int times) {
  QDir().mkpath(folder);
  const auto add = [&](const QString& from, const QString& stem, const QString& ext, int count, bool withLrc = false) {
    return addCopies(folder, files, t + "/" + from, stem, ext, count * times, withLrc);
  };
  return add("t.kar", "Karaoke song", "kar", 2000) && add("t10.mp3", "Plain ten", "mp3", 375) &&
         add("t20.mp3", "Plain twenty", "mp3", 375) && add("sync.mp3", "Synced", "mp3", 375) &&
         add("sylt.mp3", "Tagged", "mp3", 375) && add("t.wav", "Wave", "wav", 500, true) &&
         add("t.zip", "Cdg", "zip", 500) && add("t.zmt", "Package", "zmt", 200) && add("t.pdf", "Sheet", "pdf", 100) &&
         add("t.jpg", "Picture", "jpg", 100) && add("t.mp4", "Video", "mp4", 50) && add("t.txt", "Words", "txt", 50);
}

QString makeSongFolder() {
  const QString t = gRoot + "/templates";
  if (QString e = makeTemplates(t); !e.isEmpty()) return e;
  gSongsFolder = gRoot + "/songs";
  gBigFolder = gRoot + "/big";
  return makeMix(t, gSongsFolder, gSongFiles, 1) && makeMix(t, gBigFolder, gBigFiles, 4) ? QString()
                                                                                          : "cannot link the copies";
}

// ---- a fresh database per run --------------------------------------------------------------------

bool freshDatabase() {
  close_database();
  DMMain.reset();
  QFile::remove(DatabaseFilePath);
  return init_database(false) && SongStore;
}

// The import as the browser runs it: batches of 1,000, then the caches reloaded.
template <class EachFile>
bool importInBatches(int count, EachFile each) {
  if (SongStore->StartImport(true) < 0) return false;
  for (int i = 0; i < count; ++i) {
    each(i);
    if ((i + 1) % kBatch == 0 && i + 1 < count && (!SongStore->EndImport(false, true) || SongStore->StartImport(true) < 0))
      return false;
  }
  return SongStore->EndImport(false, false);
}

// One import of `files` into a fresh database; the counters say what it stored.
void importFiles(benchmark::State& state, const QStringList& files) {
  int ok = 0, failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!freshDatabase()) {
      state.SkipWithError("cannot make the database");
      break;
    }
    ok = failed = 0;
    state.ResumeTiming();
    const bool done = importInBatches(int(files.size()), [&](int i) {
      (ImportSongFile(files[i], 0) == dbImportOk ? ok : failed)++;
    });
    if (!done) state.SkipWithError("the import failed");
  }
  state.counters["imported"] = ok;
  state.counters["failed"] = failed;
  state.counters["files_per_s"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsRate);
}

void BM_ImportFolder(benchmark::State& state) {
  importFiles(state, gSongFiles);
  // What this import stored feeds the database-only run and the reference.
  gRows.clear();
  for (const TZonvaleSong& s : SongStore->Songs(0)) gRows.push_back(SongStore->LoadSong(s.ID));
  close_database();
  DMMain.reset();
  sh("sqlite3 " + q(DatabaseFilePath) + " '.mode insert SONGS' 'SELECT * FROM SONGS;' > " + q(gInserts + ".body") +
     " && (echo 'BEGIN;'; cat " + q(gInserts + ".body") + "; echo 'COMMIT;') > " + q(gInserts));
  init_database(false);
}
// Three fresh imports, as the reference runs three times: one import alone swings with this machine's load.
BENCHMARK(BM_ImportFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

// A plain reader of the same 5,000 files in one process: their tags, stream facts, MIDI lyric events,
// tempo and titles, zip members and side files.
void BM_ReferencePlainReader(benchmark::State& state) {
  bench::runCommand(state, ("/usr/bin/python3 " ZV_SOURCE_DIR "/bench/plain_song_reader.py " + q(gSongsFolder) +
                            " > /dev/null").toStdString());
}
BENCHMARK(BM_ReferencePlainReader)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportFolderOf20000(benchmark::State& state) { importFiles(state, gBigFiles); }
BENCHMARK(BM_ImportFolderOf20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportRowsOnly(benchmark::State& state) {
  if (gRows.empty()) {
    state.SkipWithError("run BM_ImportFolder first");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!freshDatabase()) {
      state.SkipWithError("cannot make the database");
      break;
    }
    state.ResumeTiming();
    if (!importInBatches(int(gRows.size()), [&](int i) { SongStore->ImportSong(gRows[std::size_t(i)]); }))
      state.SkipWithError("the import failed");
  }
  state.counters["rows"] = double(gRows.size());
}
BENCHMARK(BM_ImportRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// `find` listing the folder, then sqlite3 inserting the same rows into a copy of the same empty database.
void BM_ReferenceFindAndSqlite3(benchmark::State& state) {
  const QString copy = gRoot + "/reference.zvmdb";
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(copy);
    QFile::copy(gEmptyDb, copy);
    state.ResumeTiming();
    if (!sh("find " + q(gSongsFolder) + " > /dev/null && sqlite3 " + q(copy) + " < " + q(gInserts))) {
      state.SkipWithError("find or sqlite3 failed");
      break;
    }
  }
}
BENCHMARK(BM_ReferenceFindAndSqlite3)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the browser window's own import and listing ------------------------------------------------------

TFormBrowserIos* gBrowser = nullptr;

double gLongestWaitSeconds = -1;

// The 20,000 through the window; the longest time between two turns of the event loop is kept, as a
// timer due every 5 ms sees it (the import's own turns and any other loop it runs).
void BM_BrowserWindowImport(benchmark::State& state) {
  int stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!freshDatabase()) {
      state.SkipWithError("cannot make the database");
      break;
    }
    LOAD_SONGLISTS(-1);
    BrowserMode = BMT_Folder;
    BrowserSelectionMode = false;
    ListingNotFromPlay = true;
    gBrowser->SetPath(gBigFolder);
    gBrowser->ShowNonModal();
    gBrowser->ComboSongList->setCurrentIndex(0);
    QCoreApplication::processEvents();
    auto last = std::chrono::steady_clock::now();
    double longest = 0;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
      const auto now = std::chrono::steady_clock::now();
      longest = std::max(longest, std::chrono::duration<double>(now - last).count());
      last = now;
    });
    state.ResumeTiming();
    last = std::chrono::steady_clock::now();
    turns.start();
    gBrowser->ImportFilesToDatabase();
    state.PauseTiming();
    turns.stop();
    const double closing = std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
    state.counters["loop_longest_ms"] = longest * 1e3;
    state.counters["closing_ms"] = closing * 1e3;  // from the last turn to the import's end
    gLongestWaitSeconds = std::max(longest, closing);
    stored = int(SongStore->Songs(1).size());
    gBrowser->close();
    QCoreApplication::processEvents();  // the closing messages
    state.ResumeTiming();
  }
  state.counters["imported"] = stored;
  state.counters["files_per_s"] = benchmark::Counter(double(gBigFiles.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BrowserWindowImport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The longest wait of the window's events during that import, as this benchmark's time.
void BM_BrowserImportLongestWait(benchmark::State& state) {
  if (gLongestWaitSeconds < 0) {
    state.SkipWithError("run BM_BrowserWindowImport first");
    return;
  }
  for (auto _ : state) state.SetIterationTime(gLongestWaitSeconds);
}
BENCHMARK(BM_BrowserImportLongestWait)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Listing the folder of 5,000 songs until its rows are in the grid.
void BM_BrowserListing(benchmark::State& state) {
  BrowserMode = BMT_Folder;
  gBrowser->SetPath(gSongsFolder);
  gBrowser->ShowNonModal();
  for (auto _ : state) gBrowser->TotalWork(gSongsFolder, false);
  state.counters["rows"] = double(gBrowser->browserItem.size());
  gBrowser->close();
}
BENCHMARK(BM_BrowserListing)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- one whole song probed ---------------------------------------------------------------------

void BM_ProbeMp3_3min(benchmark::State& state) {
  const std::string song = bench::fixture(state, "song-3min.mp3");
  if (song.empty()) return;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ProbeSongFile(QString::fromStdString(song));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    for (auto& h : PlayerStreams) {
      if (h) audio::streamFree(h);
      h = 0;
    }
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_ProbeMp3_3min)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- the file search -------------------------------------------------------------------------------

bool makeTree() {
  gTree = gRoot + "/tree";
  const char* exts[] = {"mid", "kar", "mp3", "wav", "zip", "txt", "doc", "jpg", "log", "MP3"};
  const char* stems[] = {"Abba", "abc", "Beatles", "Queen", "Zucchero"};
  for (int a = 0; a < 50; ++a) {
    for (int b = 0; b < 50; ++b) {
      const QString folder = gTree + QString("/artist %1/album %2").arg(a).arg(b);
      if (!QDir().mkpath(folder)) return false;
      for (int f = 0; f < 20; ++f) {
        QFile file(folder + QString("/%1 %2.%3").arg(stems[(a + f) % 5]).arg(f).arg(exts[(b + f) % 10]));
        if (!file.open(QIODevice::WriteOnly)) return false;
      }
    }
  }
  return true;
}

void BM_GetFilesFiltered(benchmark::State& state) {
  qsizetype found = 0;
  for (auto _ : state) found = GetFilesFiltered(gTree, kSongMasks, "ab", TSearchOption::soAllDirectories).size();
  state.counters["found"] = double(found);
}
BENCHMARK(BM_GetFilesFiltered)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FindSamePatterns(benchmark::State& state) {
  QString patterns;
  for (const QString& m : kSongMasks.split(';')) patterns += (patterns.isEmpty() ? "" : " -o") + QString(" -iname 'ab%1'").arg(m);
  bench::runCommand(state, ("find " + q(gTree) + " -type f \\(" + patterns + " \\) > /dev/null").toStdString());
}
BENCHMARK(BM_FindSamePatterns)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the browser window's import runs on its offscreen window
  QTemporaryDir dir;
  gRoot = dir.path();
  gInserts = gRoot + "/inserts.sql";
  SettingsConfigPath = gRoot + "/settings.config";
  DatabaseTemplateFile = gRoot + "/ZONVALE.ZVMDB";
  gEmptyDb = DatabaseTemplateFile;
  DatabaseFilePath = gRoot + "/Database/ZONVALE.ZVMDB";
  StoreFolder = gRoot + "/STORE";
  TempFolder = gRoot + "/temp";
  LocalPath = gRoot + "/local";
  for (const QString& d : {gRoot + "/Database", StoreFolder, TempFolder, LocalPath}) QDir().mkpath(d);
  QString error;
  if (!MakeTemplateDatabase(DatabaseTemplateFile, &error)) {
    std::fprintf(stderr, "cannot make the template database: %s\n", qPrintable(error));
    return 1;
  }
  if (const QString e = makeSongFolder(); !e.isEmpty() || !makeTree()) {
    std::fprintf(stderr, "cannot make the fixtures: %s\n", qPrintable(e));
    return 1;
  }
  audio::init(0, audio::kSampleRate, audio::kDeviceManual);
  SET_DEFAULT_OPTIONS();
  FAST_AUDIO = false;
  if (const char* fixtures = std::getenv("ZV_BENCH_FIXTURES")) {
    AppFolder = QString::fromUtf8(fixtures) + "/..";  // the banks beside the program
    LoadSoundBanks();
    WaitForSoundBanks();  // loaded at the program's start: a user's import comes after it, not beside it
  }
  InstallLyricsLayer();
  InstallLibraryLayer();
  CreateMidiFileObject();
  InitMidiTitleFilters();
  init_database(false);
  SetInfoMessagePresenter([](const QString&) {});  // the import's closing messages
  TFormBrowserIos browser;
  gBrowser = &browser;
  const int rc = bench::runWithSummary(
      argc, argv,
      {{"import database side vs sqlite3", "BM_ImportRowsOnly", "BM_ReferenceFindAndSqlite3", 0.5},
       {"whole import vs find + sqlite3", "BM_ImportFolder", "BM_ReferenceFindAndSqlite3", 0.0},
       {"import vs a plain reader", "BM_ImportFolder", "BM_ReferencePlainReader", 1.0 / 2.5},
       {"import of 20,000 files in one folder vs 5,000", "BM_ImportFolderOf20000", "BM_ImportFolder", 1.0 / 4.5},
       {"browser import vs the library loop", "BM_BrowserWindowImport", "BM_ImportFolderOf20000", 1.0 / 1.2},
       {"GetFilesFiltered vs find", "BM_GetFilesFiltered", "BM_FindSamePatterns", 0.5}},
      {{"import of 5,000 files", "BM_ImportFolder", 2.5},
       {"browser import, longest event wait", "BM_BrowserImportLongestWait", 0.100},
       {"probe of a 3-minute MP3 (mean)", "BM_ProbeMp3_3min", 0.010},
       {"browser listing of 5,000 files", "BM_BrowserListing", 0.100}});
  gBrowser = nullptr;
  close_database();
  DMMain.reset();
  audio::freeAll();
  return rc;
}
