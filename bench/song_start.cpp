// Time from START_SONG to the first rendered block, for a karaoke MIDI (sound banks loaded) and for
// a 3-minute MP3, and for the MIDI as a database song with its settings row and an events file; the
// median of 50 starts each. The lyrics layer is installed as in the program, so every lyrics and chord
// reader that finds nothing in the MP3 is part of its start.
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

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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

BENCHMARK(BM_StartMidi)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartMp3)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_StartDatabaseMidi)->Unit(benchmark::kMillisecond)->Iterations(50);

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
                                        {"START_SONG to first block, MP3", "BM_StartMp3", 0.030},
                                        {"the same, database song with events", "BM_StartDatabaseMidi", 0.030}});
  audio::freeAll();
  return rc;
}
