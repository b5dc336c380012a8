// The performed-songs history through the real program: the start-up writes the readme and names the
// run's lists, a song start lists the song, and the exit completes its row and writes both lists.
#include "../shell_fixture.h"

#include "library/lists/history.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "qt_file_fixtures.h"
#include "shell/startup/close_form.h"
#include "test_support.h"

#include <QFileInfo>
#include <QPushButton>

namespace zv::test {
namespace {

// Runs start, song and exit with the history's two clocks replaced: a tick counter that the tests
// advance by hand, and a wall clock fixed at one second. The fixed time makes the lists' file
// names and line times predictable, the counter the song's duration. The clocks go in before a
// test starts the program, because the start already names the lists.
class HistoryProgramTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    previous = SetHistoryClocks(
        {[this] { return tick; }, [] { return QDateTime(QDate(2026, 3, 7), QTime(21, 5, 33)); }});
  }
  void TearDown() override {
    // The tick clock captures this fixture, so the previous clocks must be back before it is
    // destroyed.
    SetHistoryClocks(std::move(previous));
    ShellTest::TearDown();
  }
  std::uint32_t tick = 1000;
  HistoryClocks previous;
};

TEST_F(HistoryProgramTest, ASongPlayedBeforeTheExitIsInBothLists) {
  startWithManualEngine();
  EXPECT_TRUE(QFileInfo::exists(HistoryFolder + "/_README_LEGGIMI.txt"));
  EXPECT_EQ(HistoryCsvPath, HistoryFolder + "/2026-03-07__21_05_33.csv");

  HISTORY_MODE_SAVE = 1;  // nothing during the run; the exit writes the lists all the same
  TempDir songs;
  const std::string wav = songs.file("Volare.wav");
  writeWav16(wav, sine16(330.0, 0.3, 44100, 44100, 2), 44100, 2);
  PlaySongAt(0, QString::fromStdString(wav));
  ASSERT_EQ(CurrentSong.tipo, mftAudio);
  EXPECT_FALSE(QFileInfo::exists(HistoryCsvPath));

  // 7500 ticks are 7.5 seconds in milliseconds; the row's duration below is 7, the fraction
  // dropped.
  tick += 7500;
  wMainW->ButtonCloseAppClick();
  wMainW->CloseFormWindow()->ButtonExitNow->click();
  ASSERT_EQ(ends, 1);
  const QString csv = QString::fromUtf8(readFileBytes(HistoryCsvPath));
  EXPECT_TRUE(csv.startsWith("Titolo,Autore,Compositore,Performer,Durata\n"));
  EXPECT_TRUE(csv.endsWith(",7\n")) << csv.toStdString();
  EXPECT_TRUE(QString::fromUtf8(readFileBytes(HistoryTxtPath)).contains("21:05:33\t - ")) << "one line for the song";
}

TEST_F(HistoryProgramTest, TwoRunsStartedInTheSameSecondKeepTheirOwnLists) {
  TempDir songs;
  const std::string wav = songs.file("Volare.wav");
  writeWav16(wav, sine16(330.0, 0.3, 44100, 44100, 2), 44100, 2);
  const auto playAndExit = [&] {
    PlaySongAt(0, QString::fromStdString(wav));
    tick += 7500;
    wMainW->ButtonCloseAppClick();
    wMainW->CloseFormWindow()->ButtonExitNow->click();
  };
  startWithManualEngine();
  playAndExit();
  ASSERT_EQ(ends, 1);
  const QString firstCsv = HistoryCsvPath;
  // Read before the second run, so that the comparison at the end would show any overwriting or
  // appending.
  const QByteArray firstRun = readFileBytes(firstCsv);
  ASSERT_FALSE(firstRun.isEmpty());

  // Resets the globals but keeps the home folder, so the first run's lists are still there when
  // the second start picks its names.
  stopProcess();
  startWithManualEngine();
  // The wall clock has not moved, so the plain name is taken and both lists get the suffix _2.
  EXPECT_EQ(HistoryCsvPath, HistoryFolder + "/2026-03-07__21_05_33_2.csv");
  EXPECT_EQ(HistoryTxtPath, HistoryFolder + "/2026-03-07__21_05_33_2.txt");
  playAndExit();
  // The counter belongs to the fixture and stopProcess leaves it alone, so the second exit makes
  // it 2.
  ASSERT_EQ(ends, 2);
  EXPECT_EQ(readFileBytes(firstCsv), firstRun) << "the first run's list is kept";
  EXPECT_TRUE(QString::fromUtf8(readFileBytes(HistoryCsvPath)).endsWith(",7\n"));
}

}  // namespace
}  // namespace zv::test
