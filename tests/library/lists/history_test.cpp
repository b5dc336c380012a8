// The performed-songs history: the two lists of a run as they reach the disk, the 5-second rule, the
// cleaned and cut CSV fields, the readme, a History folder that cannot be written, and the lists written
// behind the song starts, the newest last.
#include "library/lists/history.h"

#include "library/lists/background_writes.h"

#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "qt_file_fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kTextHeader = "------------SIAE LIST  (Date)2026-03-07 (Time)21:05:33----------------\n\n";
const QString kCsvHeader = "Titolo,Autore,Compositore,Performer,Durata\n";

class HistoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    HistoryFolder = dir.path();
    previous = SetHistoryClocks({[this] { return tick; },
                                 [this] { return start.addMSecs(qint64(tick) - 1000); }});
    HISTORY_MODE_SAVE = 0;
    StartHistorySession();
  }
  void TearDown() override {
    FinishFileWrites();
    SetHistoryClocks(std::move(previous));
    HISTORY_MODE_SAVE = 0;
    CurrentSong = {};
    HistoryFolder.clear();
    StartHistorySession();
  }

  void song(const QString& title, const QString& author, const QString& singer) {
    CurrentSong = {};
    CurrentSong.title = title;
    CurrentSong.author = author;
    CurrentSong.singer = singer;
  }
  void play(int ms) { tick += std::uint32_t(ms); }

  // The lists as they are on disk once the writes queued by the song starts are done.
  QString text() const {
    FinishFileWrites();
    const QByteArray bytes = readFileBytes(HistoryTxtPath);
    return bytes.startsWith(kBom) ? QString::fromUtf8(bytes.mid(3)) : QString();
  }
  QString csv() const {
    FinishFileWrites();
    return QString::fromUtf8(readFileBytes(HistoryCsvPath));
  }

  QTemporaryDir dir;
  const QDateTime start{QDate(2026, 3, 7), QTime(21, 5, 33)};
  std::uint32_t tick = 1000;
  HistoryClocks previous;
};

TEST_F(HistoryTest, EachSongStartAddsALineAndCompletesThePreviousRow) {
  const QString longTitle = QString(300, u'x');
  struct Case {
    const char* name;
    QString title, author, singer;  // the current song
    QString given;                  // the title the main window gives, empty: the current song's
    int playedMs;                   // until the next song starts
    QString line;                   // the song's line in the text list
    QString row;                    // its CSV row, once the next song started; empty: none
  } cases[] = {
      {"played 7 s", "Volare", "Modugno", "Gino", "", 7000, "21:05:33\t - Modugno\t\t\tVolare\n",
       "Volare,Modugno,,Gino,7\n"},
      {"skipped after 3 s", "Volare", "Modugno", "Gino", "", 3000, "21:05:33\t - Modugno\t\t\tVolare\n", ""},
      {"exactly 5 s", "Volare", "Modugno", "Gino", "", 5000, "21:05:33\t - Modugno\t\t\tVolare\n", ""},
      {"empty author, singer of four letters", "Il cielo", "", "Mina", "", 6500,
       "21:05:33\t - Mina*\t\t\tIl cielo\n", "Il cielo,Mina*,,Mina,6\n"},
      {"author and singer too short", "Il cielo", "ab", "Al", "", 6000, "21:05:33\t - No auth.\t\t\tIl cielo\n",
       "Il cielo,No auth.,,Al,6\n"},
      {"comma, quotes and a line break", "Hey, \"Jude\"", "Lennon,\r\nMcCartney", "*Me*", "", 9000,
       "21:05:33\t - Lennon,\r\nMcCartney\t\t\tHey, \"Jude\"\n", "Hey Jude,LennonMcCartney,,Me,9\n"},
      {"a title of 300 characters", longTitle, "Author", "Singer", "", 6000,
       "21:05:33\t - Author\t\t\t" + QString(64, u'x') + "\n", QString(64, u'x') + ",Author,,Singer,6\n"},
      {"the file name as title", "ab", "Modugno", "Gino", "my, \"file\"", 8000,
       "21:05:33\t - No auth.\t\t\tmy file\n", "my file,No auth.,,,8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tick = 1000;
    StartHistorySession();
    song(c.title, c.author, c.singer);
    AddHistoryEntry(c.given, "", "");
    EXPECT_EQ(text(), kTextHeader + c.line) << "the first song: the header and its line";
    EXPECT_EQ(csv(), kCsvHeader) << "the first song: only the header";

    play(c.playedMs);
    song("Nel blu", "Modugno", "Gino");
    AddHistoryEntry("", "", "");
    EXPECT_EQ(csv(), kCsvHeader + c.row);
    EXPECT_TRUE(text().startsWith(kTextHeader + c.line)) << text().toStdString();
    EXPECT_TRUE(text().endsWith("\t - Modugno\t\t\tNel blu\n"));
  }
}

// An evening of quick starts: the writes behind them land in turn, and the lists end as the last start left them.
TEST_F(HistoryTest, ListsWrittenBehindManySongStartsEndWithTheLastOne) {
  QString rows;
  for (int i = 0; i < 200; ++i) {
    song(QString("Song %1").arg(i), "Modugno", "Gino");
    AddHistoryEntry("", "", "");
    if (i > 0) rows += QString("Song %1,Modugno,,Gino,6\n").arg(i - 1);
    play(6000);
  }
  // The last start's bytes, not an older batch that a worker wrote late.
  EXPECT_EQ(csv(), kCsvHeader + rows);
  EXPECT_EQ(text().count("\t - Modugno\t\t\tSong "), 200);
  EXPECT_TRUE(text().endsWith("Song 199\n"));
}

TEST_F(HistoryTest, WithoutSavingAfterEachSongNothingIsWrittenUntilTheExit) {
  HISTORY_MODE_SAVE = 1;
  song("Volare", "Modugno", "Gino");
  AddHistoryEntry("", "", "");
  play(7000);
  AddHistoryEntry("", "", "");
  play(6000);
  EXPECT_TRUE(QDir(HistoryFolder).isEmpty());

  CompleteHistoryOnExit();
  EXPECT_EQ(csv(), kCsvHeader + "Volare,Modugno,,Gino,7\nVolare,Modugno,,Gino,6\n") << "the last song's row too";
  EXPECT_EQ(text().count("Volare"), 2);
}

TEST_F(HistoryTest, TheExitOfARunWithoutSongsWritesNoList) {
  CompleteHistoryOnExit();
  EXPECT_TRUE(QDir(HistoryFolder).isEmpty());
}

TEST_F(HistoryTest, TheFileNamesComeFromTheStartAndTheReadmeIsWrittenOnce) {
  EXPECT_EQ(HistoryTxtPath, dir.filePath("2026-03-07__21_05_33.txt"));
  EXPECT_EQ(HistoryCsvPath, dir.filePath("2026-03-07__21_05_33.csv"));

  const QString readme = dir.filePath("_README_LEGGIMI.txt");
  WriteHistoryReadme();
  const QByteArray bytes = readFileBytes(readme);
  ASSERT_TRUE(bytes.startsWith(kBom));
  const QString notice = QString::fromUtf8(bytes.mid(3));
  EXPECT_TRUE(notice.startsWith("IT:"));
  EXPECT_GT(notice.indexOf("\nEN:"), 0);
  EXPECT_TRUE(notice.contains("Velmaro") && notice.contains("SIAE") && notice.contains("SCF"));

  writeFileBytes(readme, "the user's own text");
  WriteHistoryReadme();
  EXPECT_EQ(readFileBytes(readme), "the user's own text") << "an existing readme is kept";

  song("Volare", "Modugno", "Gino");
  AddHistoryEntry("", "", "");
  FinishFileWrites();
  EXPECT_TRUE(readFileBytes(HistoryTxtPath).startsWith(kBom));
  EXPECT_TRUE(readFileBytes(HistoryCsvPath).startsWith("Titolo,")) << "the CSV has no byte-order mark";
}

TEST_F(HistoryTest, AResetBetweenTwoSongsCountsTheFirstOnce) {
  song("Volare", "Modugno", "Gino");
  AddHistoryEntry("", "", "");
  play(7000);
  CloseHistoryRow();  // the song stopped
  EXPECT_EQ(LastSongStartTick, 0u);
  play(20000);        // the pause before the next song is not the song's time
  song("Nel blu", "Modugno", "Gino");
  AddHistoryEntry("", "", "");
  play(4000);
  CloseHistoryRow();  // stopped before 5 s
  CloseHistoryRow();
  CompleteHistoryOnExit();
  EXPECT_EQ(csv(), kCsvHeader + "Volare,Modugno,,Gino,7\n");
  EXPECT_EQ(HistoryCsv, csv());
}

TEST_F(HistoryTest, AFolderThatCannotBeWrittenLosesNoRow) {
  HistoryFolder = dir.filePath("History");  // missing, as in the hosted mode
  StartHistorySession();
  WriteHistoryReadme();
  song("Volare", "Modugno", "Gino");
  AddHistoryEntry("", "", "");
  play(7000);
  AddHistoryEntry("", "", "");
  EXPECT_FALSE(FlushHistory());
  EXPECT_FALSE(QFileInfo::exists(HistoryFolder));

  ASSERT_TRUE(QDir().mkpath(HistoryFolder));
  play(8000);
  AddHistoryEntry("", "", "");
  EXPECT_EQ(csv(), kCsvHeader + "Volare,Modugno,,Gino,7\nVolare,Modugno,,Gino,8\n");
  EXPECT_EQ(text().count("Volare"), 3);
}

}  // namespace
