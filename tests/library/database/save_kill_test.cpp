// Saves that survive a kill: each kind of save (the library's files and the database's commits) runs over
// and over in a child process, killed with SIGKILL at many points through the write; afterwards every file
// is the old one or the new one, whole, and the database passes its integrity check with the old rows or
// the new ones.
#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/database/database_template.h"
#include "library/database/settings_config.h"
#include "library/files/song_events.h"
#include "library/files/song_settings_file.h"
#include "library/lists/f10_lists.h"
#include "library/lists/history.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_store.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "playback/messages/log.h"
#include "playback/players/back_songs_list.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "qt_file_fixtures.h"
#include "save_kill.h"
#include "test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Describes each kind of save as a SaveKind and hands it to ExpectOldOrNewAfterEachKill, which
// runs and kills it. A kind has a step that sets its paths in a given folder, a save that writes
// the old or the new content as its flag says, and a reader that returns the resulting state;
// database kinds also have open and close hooks. The steps share their paths through globals and
// static strings, so the path step has to run before a save or a read. SaveKill runs one kind per
// test, picked by its index in saveKinds.
constexpr int kKills = 40;

using test::FilesState;
using test::SaveKind;

// Many entries, so that one save takes several write calls.
QString longName(int i, bool second) { return QStringLiteral("/songs/%1/%2 è.mp3").arg(second ? "new" : "old").arg(i, 200); }

// Shared by makeDatabase and the "song order" save, which must cover the same IDs, 1 to 2000.
constexpr int kSongRows = 2000;

// A live database of kSongRows songs in list 1, made from the template; each save opens it afresh (a
// connection never crosses a fork), and the state is read through a connection of its own.
void makeDatabase(const QString& d) {
  // The paths are globals that init_database works from, so they are set before it is called.
  SettingsConfigPath = d + "/settings.config";
  DatabaseTemplateFile = d + "/ZONVALE.ZVMDB";
  QDir().mkpath(d + "/Database");
  DatabaseFilePath = d + "/Database/ZONVALE.ZVMDB";
  QString error;
  ASSERT_TRUE(MakeTemplateDatabase(DatabaseTemplateFile, &error)) << error.toStdString();
  ASSERT_TRUE(init_database(false));
  db::Database& db = DMMain->DB;
  // One transaction for all the inserts; without it each of the 2000 rows would be a commit of its
  // own.
  ASSERT_TRUE(db.startTransaction());
  for (int id = 1; id <= kSongRows; ++id)
    ASSERT_EQ(db.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, CHORDS, "
                      "PROG, START_POS, END_POS, EDITED) VALUES (?, 1, ?, ?, '', '', 'KAR', 'Y', 'N', ?, 0, 0, 'N')",
                      {id, longName(id, false), QString("t%1").arg(id), id}),
              1);
  ASSERT_TRUE(db.commit());
  // Leaves no connection open in this process when the kills begin.
  close_database();
  DMMain.reset();
}
// The database saves work through DMMain and SongStore, so this hook comes before them and
// closeDatabase after.
void openDatabase() { init_database(true); }
void closeDatabase() {
  close_database();
  DMMain.reset();
}

// The integrity check's answer, then the rows the saves write.
std::vector<QByteArray> databaseState() {
  db::Database db;
  // The error text alone makes a list of one entry, which cannot equal the three entries of a
  // readable database.
  if (!db.open(DatabaseFilePath)) return {db.lastError().toUtf8()};
  std::vector<QByteArray> out;
  QByteArray check, rows;
  // A sound database answers with the single row "ok", a damaged one with a row for each problem.
  // The rows are joined, so damage changes the state.
  for (db::Cursor c = db.query("PRAGMA integrity_check"); c.next();) check += c.value(0).toByteArray();
  out.push_back(check);
  // These are ID plus the columns that the song saves change. A save that writes another column
  // needs it added here, with the loop bound of 7 raised to match, or a half-done write of it
  // would go unseen.
  for (db::Cursor c = db.query("SELECT ID, PROG, TRANSPOSE, GENERAL_VOLUME, KEY_SHIFT, MEDIA1, EDITED FROM SONGS "
                               "ORDER BY ID");
       c.next();)
    for (int i = 0; i < 7; ++i) rows += c.value(i).toByteArray() + ';';
  out.push_back(rows);
  // The buffer is reused, so the songs must not run into the songlists' entry.
  rows.clear();
  for (db::Cursor c = db.query("SELECT ID, NAME, MELODY, STOP_AFTER, RANDOM, LOOP FROM SONGLISTS ORDER BY ID"); c.next();)
    for (int i = 0; i < 6; ++i) rows += c.value(i).toByteArray() + ';';
  out.push_back(rows);
  return out;
}

// Database kinds differ only in their save; they share the way the database is made, opened, read
// and closed.
SaveKind databaseKind(const char* name, std::function<void(bool second)> save) {
  SaveKind k{name, makeDatabase, std::move(save), databaseState};
  k.open = openDatabase;
  k.close = closeDatabase;
  // SQLite's own rollback journal: it undoes the cut transaction when hot, and goes with the next write
  // when not; no sweep may take it.
  k.mayLeave = {QStringLiteral("Database/ZONVALE.ZVMDB-journal")};
  return k;
}

std::vector<SaveKind> saveKinds() {
  // Static because the lambdas use these paths after this function has returned. A prepare step
  // fills its path, and the save and the state reader pick it up from there.
  static QString f10, zvs, zgev, back;
  return {
      {"F10 list", [](const QString& d) { f10 = d + "/f10v2.ini"; },
       [](bool second) {
         // Rebuilt from nothing on each call, so repeated saves with the same flag write the same
         // content.
         F10List.clear();
         for (int i = 0; i < 2000; ++i) F10List.push_back({longName(i, second), second ? i : 0});
         SaveF10List(f10);
       },
       FilesState([] { return QStringList{f10}; })},
      {"song settings", [](const QString& d) { zvs = d + "/song.mp3.zvs"; },
       [](bool second) {
         SongSettings = {};
         // "old" or "new" stands near the start of the name, so the two contents would differ even
         // if the long text were cut.
         SetSettingsText(SongSettings.compat.exfileName, longName(1, second));
         SaveSongSettingsFile(zvs);
       },
       FilesState([] { return QStringList{zvs}; })},
      {"song events", [](const QString& d) { zgev = d + "/song.mp3.zgev"; },
       [](bool second) {
         ClearEvents();
         // The times run from 1 to 1991 in steps of 10, so the events are added in time order.
         // Each name has 11 + 200 + 6 = 217 characters, which fits the 255 an event can hold.
         for (int i = 0; i < 200; ++i) AddEvent(1, std::uint32_t(i * 10 + 1), second ? 2 : 1, 0, 0, 0, longName(i, second));
         SaveEvents(zgev);
       },
       FilesState([] { return QStringList{zgev}; })},
      {"backsong.ini", [](const QString& d) { back = d + "/backsong.ini"; },
       [](bool second) {
         std::vector<TBackSongs> list;
         for (int i = 0; i < 200; ++i) list.push_back(BackSongEntry(longName(i, second)));
         WriteBackSongList(back, list);
       },
       FilesState([] { return QStringList{back}; })},
      {"options", [](const QString& d) { OptionsFilePath = d + "/zvopt.ini"; },
       [](bool second) {
         // Starting from the defaults leaves the volume as the one difference between the two
         // contents.
         SET_DEFAULT_OPTIONS();
         MAIN_VOLUME = second ? 30 : 80;
         SAVE_OPTIONS();
       },
       FilesState([] { return QStringList{OptionsFilePath}; })},
      {"history",
       [](const QString& d) {
         HistoryTxtPath = d + "/history.txt";
         HistoryCsvPath = d + "/history.csv";
       },
       [](bool second) {
         HistoryText = HistoryCsv = QString();
         for (int i = 0; i < 2000; ++i) {
           HistoryText += longName(i, second) + u'\n';
           HistoryCsv += longName(i, second) + QStringLiteral(";3:20\n");
         }
         // One call saves both files, so a kill can also fall between the text file and the CSV
         // file.
         FlushHistory();
       },
       FilesState([] { return QStringList{HistoryTxtPath, HistoryCsvPath}; })},
      databaseKind("song row",
                   [](bool second) {
                     // Loading the row first keeps the fields that are not set here, so old and
                     // new differ only in the four that are.
                     TZonvaleSong song = SongStore->LoadSong(7);
                     song.Transpose = second ? 3 : -2;
                     song.GeneralVolume = second ? 60 : 100;
                     song.KeyShift = second ? QStringLiteral("1,,2") : QStringLiteral("0");
                     song.Media1 = longName(7, second);
                     SongStore->SaveSong(song);
                   }),
      databaseKind("song order",
                   [](bool second) {
                     QList<int> ids, progs;
                     for (int id = 1; id <= kSongRows; ++id) {
                       ids << id;
                       // The old order gives each song its own ID as PROG, as makeDatabase did.
                       // The new one runs backwards: ID 1 gets 1999 and ID 2000 gets 0.
                       progs << (second ? kSongRows - id : id);
                     }
                     // All 2000 rows belong to one save, so a state with some songs in the old
                     // order and some in the new counts as broken.
                     SongStore->SaveOrder(1, ids, progs, ids);
                   }),
      databaseKind("songlist row",
                   [](bool second) {
                     TZonvaleSonglists lists(*DMMain);
                     TZonvaleSonglist l = lists.Load(5);
                     l.Name = second ? QStringLiteral("Serata è nuova") : QStringLiteral("Old");
                     // Loop is set opposite to Melody and Random, so flags taken partly from each
                     // save match neither state.
                     l.Melody = l.Random = second;
                     l.Loop = !second;
                     lists.Save(l);
                   }),
  };
}

class SaveKill : public ::testing::TestWithParam<std::size_t> {
protected:
  // Messages are swallowed, so a save that reports something has no visible effect on the run.
  void SetUp() override { previousPresenter = SetInfoMessagePresenter([](const QString&) {}); }
  // The kinds use different globals, but all of them are reset here whichever kind ran, since
  // tests may share one process.
  void TearDown() override {
    SetInfoMessagePresenter(previousPresenter);
    F10List.clear();
    ClearEvents();
    SongSettings = {};
    SET_DEFAULT_OPTIONS();
    OptionsFilePath.clear();
    HistoryText.clear();
    HistoryCsv.clear();
    HistoryTxtPath.clear();
    HistoryCsvPath.clear();
    close_database();
    DMMain.reset();
    DatabaseFilePath.clear();
    DatabaseTemplateFile.clear();
    SettingsConfigPath.clear();
  }
  zv::test::TempDir dir;
  InfoMessagePresenter previousPresenter;
};

TEST_P(SaveKill, TheFileIsTheOldOrTheNewOneWhole) {
  // The list is built again and only the chosen entry is used; building it creates lambdas and
  // touches no file.
  zv::test::ExpectOldOrNewAfterEachKill(saveKinds()[GetParam()], QString::fromStdString(dir.path().string()), kKills);
}

// Range leaves out its end, so the nine kinds get the indexes 0 to 8, and a kind added to
// saveKinds is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryKind, SaveKill, ::testing::Range<std::size_t>(0, saveKinds().size()));

}  // namespace
