// Time from START_SONG to the first rendered block, for a karaoke MIDI (sound banks loaded) and for
// a 3-minute MP3, and for the MIDI as a database song with its settings row and an events file; the
// median of 50 starts each. The lyrics layer is installed as in the program, so every lyrics and chord
// reader that finds nothing in the MP3 is part of its start. Then the MP3, the MIDI and an MP3+CD+G zip
// each from a folder of one file and from a folder that also holds 20,000 other songs (goal: at most 1.3x
// the folder of one, and under 30 ms); "first_ms" is the first start from the folder, the one that reads it.
#include "bench_support.h"
#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/database/database_template.h"
#include "library/database/settings_config.h"
#include "library/files/song_events.h"
#include "library/lists/library_layer.h"
#include "library/songs/song_store.h"
#include "lyrics/lyrics_layer.h"
#include "platform/audio/audio.h"
#include "platform/db/database.h"
#include "playback/midi/sound_banks.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"

#include "platform/zip/zip_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>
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
  if (!ms.empty()) state.counters["first_ms"] = ms.front();
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
}

void BM_StartMidi(benchmark::State& state) { startToFirstBlock(state, bench::fixture(state, "karaoke-16ch.mid")); }
void BM_StartMp3(benchmark::State& state) { startToFirstBlock(state, bench::fixture(state, "song-3min.mp3")); }

// The MIDI copied beside an events file, stored as song 1 with settings in every channel list.
std::string databaseSong(benchmark::State& state, const QString& folder) {
  const std::string midi = bench::fixture(state, "karaoke-16ch.mid");
  if (midi.empty()) return {};
  const QString song = folder + "/db song.mid";
  QFile::remove(song);
  QFile::copy(QString::fromStdString(midi), song);
  ClearEvents();
  for (int i = 0; i < 20; ++i) AddEvent(i % 2 ? 4 : 0, std::uint32_t(5000 + i * 5000), i % 2 ? 90 : 1, 0, 0, 0, {});
  SaveEvents(song + ".zgev");
  ClearEvents();
  const QString list = "64,,100,,,,,,,,,,,,,,";
  DMMain->DB.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, MIME, KARAOKE, CHORDS, PROG, START_POS, "
                  "END_POS, EDITED, TRANSPOSE, GENERAL_VOLUME, TEMPO_NEW, PATCH, MSB, LSB, VOLUME, BALANCE, REVERB, "
                  "CHORUS, MASK_CHANNELS) VALUES (1, 1, ?, 'Db song', 'MID', 'Y', 'N', 10, 0, 0, 'N', 1, 90, 100, "
                  "?, ?, ?, ?, ?, ?, ?, ?)",
                  {song, list, list, list, QString("100,").repeated(16), list, list, list, QString("0,").repeated(16)});
  return song.toStdString();
}

void BM_StartDatabaseMidi(benchmark::State& state) {
  QTemporaryDir dir;
  SettingsConfigPath = dir.path() + "/settings.config";
  DatabaseTemplateFile = dir.path() + "/ZONVALE.ZVMDB";
  DatabaseFilePath = dir.path() + "/live.zvmdb";
  if (!MakeTemplateDatabase(DatabaseTemplateFile) || !init_database(false)) {
    state.SkipWithError("cannot make the database");
    return;
  }
  InstallLibraryLayer();
  const std::string song = databaseSong(state, dir.path());
  CurrentSong.id = 1;
  startToFirstBlock(state, song);
  InstallLibraryServices(nullptr);
  close_database();
  DMMain.reset();
}

// ---- the same songs from a folder of one and from a folder of 20,000 ------------------------------

QTemporaryDir gFolders;

// The song copied as "<stem>.<ext>" into a folder of its own, beside `others` other songs (hard links of
// one small file under distinct names, as a ripped library's names are); the folder dates from an hour
// ago, as a library's does.
std::string songInFolder(benchmark::State& state, const std::string& source, const QString& folder, const QString& name,
                         int others) {
  if (source.empty()) return {};
  const QString dir = gFolders.path() + "/" + folder;
  const QString song = dir + "/" + name;
  if (!QFileInfo::exists(song)) {
    QDir().mkpath(dir);
    if (!QFile::copy(QString::fromStdString(source), song)) return {};
    const QString filler = dir + "/filler.bin";
    QFile f(filler);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.close();
    for (int i = 0; i < others; ++i) {
      const QString other = dir + QString("/Other song %1.mp3").arg(i, 5, 10, QLatin1Char('0'));
      if (::link(filler.toLocal8Bit().constData(), other.toLocal8Bit().constData()) != 0) return {};
    }
    QFile::remove(filler);
    namespace fs = std::filesystem;
    fs::last_write_time(fs::path(dir.toStdString()), fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  return song.toStdString();
}

// The 3-minute MP3 with its CD+G graphics in one zip.
std::string cdgZip(benchmark::State& state) {
  const std::string mp3 = bench::fixture(state, "song-3min.mp3"), cdg = bench::fixture(state, "karaoke-3min.cdg");
  if (mp3.empty() || cdg.empty()) return {};
  const QString work = gFolders.path() + "/zipwork", zip = gFolders.path() + "/song.zip";
  if (!QFileInfo::exists(zip)) {
    QDir().mkpath(work);
    QFile::copy(QString::fromStdString(mp3), work + "/Song.mp3");
    QFile::copy(QString::fromStdString(cdg), work + "/Song.cdg");
    QString error;
    if (!zip::writeArchive(zip, {}, {work + "/Song.mp3", work + "/Song.cdg"}, false, error)) return {};
  }
  return zip.toStdString();
}

constexpr int kOthers = 20000;
void BM_StartMp3FolderOfOne(benchmark::State& state) {
  startToFirstBlock(state, songInFolder(state, bench::fixture(state, "song-3min.mp3"), "mp3-1", "Song.mp3", 0));
}
void BM_StartMp3FolderOf20000(benchmark::State& state) {
  startToFirstBlock(state, songInFolder(state, bench::fixture(state, "song-3min.mp3"), "mp3-20000", "Song.mp3", kOthers));
}
void BM_StartMidiFolderOfOne(benchmark::State& state) {
  startToFirstBlock(state, songInFolder(state, bench::fixture(state, "karaoke-16ch.mid"), "mid-1", "Song.kar", 0));
}
void BM_StartMidiFolderOf20000(benchmark::State& state) {
  startToFirstBlock(state, songInFolder(state, bench::fixture(state, "karaoke-16ch.mid"), "mid-20000", "Song.kar", kOthers));
}
void BM_StartCdgZipFolderOfOne(benchmark::State& state) {
  startToFirstBlock(state, songInFolder(state, cdgZip(state), "zip-1", "Song.zip", 0));
}
void BM_StartCdgZipFolderOf20000(benchmark::State& state) {
  startToFirstBlock(state, songInFolder(state, cdgZip(state), "zip-20000", "Song.zip", kOthers));
}

BENCHMARK(BM_StartMidi)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartMp3)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartDatabaseMidi)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartMp3FolderOfOne)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartMp3FolderOf20000)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartMidiFolderOfOne)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartMidiFolderOf20000)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartCdgZipFolderOfOne)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartCdgZipFolderOf20000)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  audio::init(0, audio::kSampleRate, audio::kDeviceManual);
  SET_DEFAULT_OPTIONS();
  LocalPath = gFolders.path() + "/local/";  // where a zip's members are unpacked
  QDir().mkpath(LocalPath);
  InstallLyricsLayer();
  if (const char* dir = std::getenv("ZV_BENCH_FIXTURES")) {
    AppFolder = QString::fromUtf8(dir) + "/..";  // the banks beside the program
    LoadSoundBanks();
  }
  const int rc = bench::runWithSummary(
      argc, argv,
      {{"MP3 in a folder of 20,000 vs of one", "BM_StartMp3FolderOf20000", "BM_StartMp3FolderOfOne", 1.0 / 1.3},
       {"MIDI in a folder of 20,000 vs of one", "BM_StartMidiFolderOf20000", "BM_StartMidiFolderOfOne", 1.0 / 1.3},
       {"MP3+CD+G zip, folder of 20,000 vs of one", "BM_StartCdgZipFolderOf20000", "BM_StartCdgZipFolderOfOne", 1.0 / 1.3}},
      {{"START_SONG to first block, MIDI", "BM_StartMidi", 0.030},
       {"START_SONG to first block, MP3", "BM_StartMp3", 0.030},
       {"the same, database song with events", "BM_StartDatabaseMidi", 0.030},
       {"START_SONG to first block, MP3 in a folder of 20,000 files", "BM_StartMp3FolderOf20000", 0.030},
       {"START_SONG to first block, MIDI in a folder of 20,000 files", "BM_StartMidiFolderOf20000", 0.030},
       {"START_SONG to first block, MP3+CD+G zip in a folder of 20,000 files", "BM_StartCdgZipFolderOf20000", 0.030}});
  audio::freeAll();
  return rc;
}
