// Saves that survive a kill: each kind of save runs over and over in a child process, killed with SIGKILL
// at many points through the write; afterwards every file it writes is the old one or the new one, whole.
#include "library/f10_lists.h"
#include "library/history.h"
#include "library/song_events.h"
#include "library/song_settings_file.h"
#include "playback/back_songs_list.h"
#include "playback/log.h"
#include "playback/options.h"
#include "playback/paths.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

// Records the bytes of two possible contents, then 40 times forks a child that saves them by turns
// without end, kills it a little later each round and compares the files with the records. A row
// of saveKinds() supplies one save as functions; setUp comes first, as it stores the paths that
// save and files use. The child inherits those paths and writes the parent's own files, but its
// changes to lists and settings stay in its copy of the memory.
constexpr int kKills = 40;

struct SaveKind {
  const char* name;
  std::function<void(const QString& dir)> setUp;  // names the files, once
  // The same argument must give the same bytes each time, since the files are compared with one
  // recorded save; so the rows reset their data before filling it.
  std::function<void(bool second)> save;           // the old (false) or the new (true) contents
  std::function<QStringList()> files;
};

// A missing file yields a text that matches neither content, so a kill between removing the old
// file and putting the new one in place shows up as a failure.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Many entries, so that one save takes several write calls.
QString longName(int i, bool second) { return QStringLiteral("/songs/%1/%2 è.mp3").arg(second ? "new" : "old").arg(i, 200); }

std::vector<SaveKind> saveKinds() {
  static QString f10, zvs, zgev, back;
  return {
      {"F10 list", [](const QString& d) { f10 = d + "/f10v2.ini"; },
       [](bool second) {
         F10List.clear();
         for (int i = 0; i < 2000; ++i) F10List.push_back({longName(i, second), second ? i : 0});
         SaveF10List(f10);
       },
       [] { return QStringList{f10}; }},
      {"song settings", [](const QString& d) { zvs = d + "/song.mp3.zvs"; },
       [](bool second) {
         SongSettings = {};
         SetSettingsText(SongSettings.compat.exfileName, longName(1, second));
         SaveSongSettingsFile(zvs);
       },
       [] { return QStringList{zvs}; }},
      {"song events", [](const QString& d) { zgev = d + "/song.mp3.zgev"; },
       [](bool second) {
         ClearEvents();
         for (int i = 0; i < 200; ++i) AddEvent(1, std::uint32_t(i * 10 + 1), second ? 2 : 1, 0, 0, 0, longName(i, second));
         SaveEvents(zgev);
       },
       [] { return QStringList{zgev}; }},
      {"backsong.ini", [](const QString& d) { back = d + "/backsong.ini"; },
       [](bool second) {
         std::vector<TBackSongs> list;
         for (int i = 0; i < 200; ++i) list.push_back(BackSongEntry(longName(i, second)));
         WriteBackSongList(back, list);
       },
       [] { return QStringList{back}; }},
      {"options", [](const QString& d) { OptionsFilePath = d + "/zvopt.ini"; },
       [](bool second) {
         SET_DEFAULT_OPTIONS();
         MAIN_VOLUME = second ? 30 : 80;
         SAVE_OPTIONS();
       },
       [] { return QStringList{OptionsFilePath}; }},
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
         FlushHistory();
       },
       [] { return QStringList{HistoryTxtPath, HistoryCsvPath}; }},
  };
}

class SaveKill : public ::testing::TestWithParam<std::size_t> {
protected:
  void SetUp() override { previousPresenter = SetInfoMessagePresenter([](const QString&) {}); }
  // The parent ran the saves as well, so the globals they filled are reset here for the next test.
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
  }
  zv::test::TempDir dir;
  InfoMessagePresenter previousPresenter;
};

TEST_P(SaveKill, TheFileIsTheOldOrTheNewOneWhole) {
  const SaveKind kind = saveKinds()[GetParam()];
  SCOPED_TRACE(kind.name);
  kind.setUp(QString::fromStdString(dir.path().string()));
  std::vector<QByteArray> before, after;
  kind.save(true);
  for (const QString& f : kind.files()) after.push_back(contents(f));
  QElapsedTimer timer;
  timer.start();
  kind.save(false);
  // Two saves in microseconds, at least 50: a save of 3 ms gives 6000, and round 10 then kills
  // after 6000 x 10 / 40 = 1500.
  const qint64 cycleUs = std::max<qint64>(2 * timer.nsecsElapsed() / 1000, 50);
  for (const QString& f : kind.files()) before.push_back(contents(f));
  // Equal contents, or files missing both times, would let the check below pass without proving
  // anything.
  ASSERT_NE(before, after);

  for (int k = 0; k < kKills; ++k) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      const char go = 1;
      (void)!::write(ready[1], &go, 1);
      // The child never returns into the test runner; SIGKILL ends it, with no destructor or flush
      // run.
      for (bool second = true;; second = !second) kind.save(second);
    }
    ::close(ready[1]);
    char go = 0;
    // Waits until the child runs, so the time fork takes does not eat into the delay. With the
    // parent's write end closed, a child that dies early gives 0 here instead of a hang.
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    // The kill points spread over two whole save cycles (the old contents, then the new).
    ::usleep(useconds_t(cycleUs * k / kKills));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once reaped, the child can write no more, so the files hold still while they are read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const QStringList files = kind.files();
    for (int i = 0; i < files.size(); ++i) {
      const QByteArray now = contents(files[i]);
      // Each file is judged alone: after a kill between the two history files, one may be new and
      // the other old.
      EXPECT_TRUE(now == before[std::size_t(i)] || now == after[std::size_t(i)])
          << files[i].toStdString() << " after kill " << k << ": " << now.size() << " bytes";
    }
  }
}

// Indexes 0 to 5 are the six rows of saveKinds(); a row added there runs once the end here is
// raised.
INSTANTIATE_TEST_SUITE_P(EveryKind, SaveKill, ::testing::Range<std::size_t>(0, 6));

}  // namespace
