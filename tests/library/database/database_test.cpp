// The song database: template and first start, versioned upgrades, failures that change nothing, damaged
// files, the song count.
#include "library/database/data_module.h"
#include "library/database/database_template.h"
#include "library/database/settings_config.h"
#include "library/database/songs_columns.h"
#include "platform/db/cursor.h"
#include "platform/db/generator.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Builds a small song database in a temp folder for each test, takes TDMMain through OpenDatabase,
// UpgradeDatabase and GetSongCount, and checks the file, the schema and the messages that result.
// The fixture makes a template first; OpenDatabase copies it when there is no live file, and
// makeDatabaseAt puts a live file there for tests that need an older or a filled one. Messages go
// through a presenter that gathers them in shown. makeDatabaseAt replaces the file at livePath, so
// it has to run before a TDMMain opens that path.
QString qs(const std::string& s) { return QString::fromStdString(s); }

class DatabaseTest : public ::testing::Test {
protected:
  // Only the folder of the live database is made, not the file, so a test that does not call
  // makeDatabaseAt sees a first start.
  void SetUp() override {
    SettingsConfigPath = qs(dir.file("settings.config"));
    templatePath = qs(dir.file("ZONVALE.ZVMDB"));
    livePath = qs(dir.file("Database/ZONVALE.ZVMDB"));
    QDir().mkpath(qs(dir.file("Database")));
    QString error;
    ASSERT_TRUE(MakeTemplateDatabase(templatePath, &error)) << error.toStdString();
    previousPresenter = SetInfoMessagePresenter([this](const QString& t) { shown << t; });
  }
  void TearDown() override {
    // The presenter captures this fixture, so it is taken out before the fixture is destroyed.
    SetInfoMessagePresenter(previousPresenter);
    LOG_ON = false;
    SetLogFilePath(QString());
    SettingsConfigPath.clear();
  }

  // Pending events run first, so that messages delivered through the event queue are in the list
  // before it is counted.
  QStringList shownMessages() {
    QCoreApplication::processEvents();
    return shown;
  }
  // Stepping the S_VERSION counter by 0 reads it without changing it; a counter that cannot be
  // read gives "-1".
  QString version(TDMMain& dm) {
    return QString::number(db::GenId(dm.DB, "S_VERSION", 0).value_or(-1));
  }
  // A database that stands at Version with two songs whose start and end positions are set.
  void makeDatabaseAt(const QString& version) {
    QString error;
    ASSERT_TRUE(MakeFirstSchemaDatabase(livePath + ".tmp", &error)) << error.toStdString();
    // QFile::rename does not overwrite, and a test may call this several times, so the old live
    // file goes first.
    QFile::remove(livePath);
    ASSERT_TRUE(QFile::rename(livePath + ".tmp", livePath));
    db::Database db;
    ASSERT_TRUE(db.open(livePath));
    // Takes the steps up to and including the version, compared as text: "20240910" selects
    // 20240416 and 20240910, while "0" sorts before all three and selects none.
    std::vector<UpgradeStep> older;
    for (const UpgradeStep& s : BuiltInUpgradeSteps())
      if (!(version < s.version)) older.push_back(s);
    ASSERT_TRUE(ApplyUpgrades(db, older, ReadOrCreateSchemaVersion(db)).ok);
    // The positions are not zero, so the upgrade that resets them leaves a visible trace. The IDs
    // are given by hand and PROG becomes 10 and 20.
    for (int id : {1, 2})
      ASSERT_EQ(db.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, MIME, PROG, START_POS, END_POS, "
                        "EDITED) VALUES (?, 1, ?, 'T', 'MID', ?, 1500, 90000, 'Y')",
                        {id, QString("/songs/%1.mid").arg(id), id * 10}),
                1);
  }

  zv::test::TempDir dir;
  QString templatePath, livePath;
  QStringList shown;
  InfoMessagePresenter previousPresenter;
};

// Describes each table, index and other schema object as one text with its white space evened out.
// A set is used because two databases can hold the same objects in a different order.
QSet<QString> schemaOf(db::Database& db) {
  QSet<QString> sql;
  db::Cursor c = db.query("SELECT type, name, sql FROM sqlite_master");
  while (c.next()) sql.insert(c.text("type") + " " + c.text("name") + " " + c.text("sql").simplified());
  return sql;
}

}  // namespace

TEST_F(DatabaseTest, FirstStartCopiesTheTemplateWhichIsCurrent) {
  LOG_ON = true;
  SetLogFilePath(qs(dir.file("log.txt")));
  WriteSetting("global", "database_name", "Gala.zgdbs");
  // Taken before the open, to compare with the template's bytes after the database is closed.
  const auto templateBytes = zv::test::readBytes(templatePath.toStdString());

  TDMMain dm;
  ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath)) << dm.LastError().toStdString();
  EXPECT_TRUE(QFile::exists(livePath));
  EXPECT_FALSE(QFile::exists(livePath + ".part"));
  EXPECT_EQ(DatabaseName, "Gala.zgdbs");
  EXPECT_TRUE(dm.UpgradeDatabase());
  EXPECT_EQ(version(dm), "20260630");
  // Exactly one message: a copy of the template already stands at the newest version, so no
  // upgrade step reports anything.
  EXPECT_EQ(shownMessages(), QStringList{"CURRENT DB VERSION 20260630"});  // nothing to upgrade
  EXPECT_EQ(dm.GetSongCount(), 0);

  // What the songlist loader and the version read rely on.
  EXPECT_EQ(dm.DB.scalar("SELECT count(*) FROM SONGLISTS WHERE ID BETWEEN 0 AND 40").toInt(), 41);
  db::Cursor row0 = dm.DB.query("SELECT * FROM SONGLISTS WHERE ID = 0");
  ASSERT_TRUE(row0.next());
  EXPECT_EQ(row0.text("SORT_FIELD_1"), "TITLE");
  EXPECT_EQ(row0.text("SORT_ORDER_1").trimmed(), "ASC");
  db::Cursor row23 = dm.DB.query("SELECT * FROM SONGLISTS WHERE ID = 23");
  ASSERT_TRUE(row23.next());
  EXPECT_FALSE(row23.text("NAME").isEmpty());
  EXPECT_EQ(row23.text("INTERNAL_NAME"), "CF3");
  EXPECT_EQ(row23.integer("NR_SONGS"), 0);
  // Only asks whether the statement is accepted, which fails if QSongsSql names a column the
  // template lacks.
  EXPECT_TRUE(dm.DB.query(TDMMain::QSongsSql + " ORDER BY UPPER(TITLE) ASC").ok());

  dm.CloseDatabase();
  EXPECT_EQ(zv::test::readBytes(templatePath.toStdString()), templateBytes);  // the template is never written
  QFile log(qs(dir.file("log.txt")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("Database open log: " + livePath.toUtf8()));
}

// The template holds no songs, so a count of 2 proves that the file already there was opened.
TEST_F(DatabaseTest, AnExistingDatabaseIsNeverReplacedByTheTemplate) {
  makeDatabaseAt("20260630");
  TDMMain dm;
  ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath));
  EXPECT_EQ(dm.GetSongCount(), 2);
}

// Upgrading and creating afresh are two roads to one schema. A column added to the template but
// not to the upgrade steps, or the reverse, makes the two sets differ here.
TEST_F(DatabaseTest, TheFirstSchemaIsUpgradedToWhatTheTemplateHolds) {
  makeDatabaseAt("0");
  TDMMain dm;
  ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath));
  ASSERT_TRUE(dm.UpgradeDatabase()) << dm.LastError().toStdString();
  EXPECT_EQ(version(dm), "20260630");
  EXPECT_EQ(dm.DB.scalar("SELECT count(*) FROM SONGS WHERE START_POS = 0 AND END_POS = 0").toInt(), 2);
  EXPECT_TRUE(dm.DB.query("SELECT IS_ORPHAN FROM SONGS").ok());

  db::Database fresh;
  ASSERT_TRUE(fresh.open(templatePath));
  EXPECT_EQ(schemaOf(dm.DB), schemaOf(fresh));
}

TEST_F(DatabaseTest, OnlyTheNewerUpgradesRun) {
  struct Case {
    const char* from;
    QStringList expectRan;
  };
  const std::vector<Case> cases = {
      {"0", {"20240416", "20240910", "20260630"}},
      {"20240416", {"20240910", "20260630"}},
      {"20240910", {"20260630"}},
      {"20260630", {}},
  };
  for (const Case& c : cases) {
    // Every case starts from a newly built file; the TDMMain of the case before has gone out of
    // scope by then.
    makeDatabaseAt(c.from);
    // Each step notes that it ran; the last one is the program's own, so its reset is seen too.
    std::vector<UpgradeStep> steps = BuiltInUpgradeSteps();
    for (UpgradeStep& s : steps)
      s.script = QString("CREATE TABLE IF NOT EXISTS RAN (V TEXT); INSERT INTO RAN VALUES ('%1'); ").arg(s.version) +
                 s.script;
    TDMMain dm;
    ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath));
    ASSERT_TRUE(dm.UpgradeDatabase(steps)) << c.from << ": " << dm.LastError().toStdString();
    QStringList ran;
    // When no step runs, RAN is never created; the query then yields no rows and the list stays
    // empty, as the last case expects.
    db::Cursor r = dm.DB.query("SELECT V FROM RAN");
    while (r.next()) ran << r.text("V");
    EXPECT_EQ(ran, c.expectRan) << c.from;
    EXPECT_EQ(version(dm), "20260630") << c.from;
    // Any run that includes the 20260630 step resets both songs; the database already at that
    // version keeps its 1500.
    const int reset = dm.DB.scalar("SELECT count(*) FROM SONGS WHERE START_POS = 0").toInt();
    EXPECT_EQ(reset, c.expectRan.isEmpty() ? 0 : 2) << c.from;
  }
}

TEST_F(DatabaseTest, AFailingScriptChangesNothingAndIsReported) {
  makeDatabaseAt("0");
  db::Database before;
  ASSERT_TRUE(before.open(livePath));
  // Read through a connection of its own, closed before the upgrade needs the file.
  const QSet<QString> schemaBefore = schemaOf(before);
  before.close();

  std::vector<UpgradeStep> steps = BuiltInUpgradeSteps();
  // The UPDATE is valid and runs before the INSERT fails, so finding START_POS at 1500 afterwards
  // shows that a half-run script is undone, not just stopped.
  steps.back().script = "UPDATE SONGS SET START_POS = 0; INSERT INTO NO_SUCH_TABLE VALUES (1);";
  TDMMain dm;
  ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath));
  EXPECT_FALSE(dm.UpgradeDatabase(steps));
  // A transaction left open would keep the failed changes pending and get in the way of the second
  // upgrade below.
  EXPECT_FALSE(dm.TRMain.Active());
  EXPECT_EQ(version(dm), "0");                // the version is where it was
  EXPECT_EQ(schemaOf(dm.DB), schemaBefore);  // the two earlier steps are undone too
  EXPECT_EQ(dm.DB.scalar("SELECT count(*) FROM SONGS WHERE START_POS = 1500").toInt(), 2);
  const QStringList msgs = shownMessages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_TRUE(msgs[0].startsWith("ERRORE UPDATE 20260629: ")) << msgs[0].toStdString();
  EXPECT_TRUE(msgs[0].contains("NO_SUCH_TABLE"));
  EXPECT_EQ(dm.LastError(), msgs[0]);

  // Run again with the program's own scripts, the same database upgrades cleanly.
  EXPECT_TRUE(dm.UpgradeDatabase());
  EXPECT_EQ(version(dm), "20260630");
}

TEST_F(DatabaseTest, ADamagedDatabaseFailsClearlyAndIsKept) {
  makeDatabaseAt("20260630");
  const auto whole = zv::test::readBytes(livePath.toStdString());
  std::vector<std::uint8_t> garbage(4096, 0x5A);
  // The garbage has no SQLite header at all. The truncated copy keeps a valid header but lacks
  // half its pages, so looking at the header alone would not find the damage.
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"garbage", garbage},
      {"truncated", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
  };
  for (const auto& [name, bytes] : cases) {
    zv::test::writeBytes(livePath.toStdString(), bytes);
    TDMMain dm;
    EXPECT_FALSE(dm.OpenDatabase(templatePath, livePath)) << name;
    EXPECT_FALSE(dm.Connected());
    EXPECT_TRUE(dm.LastError().contains(livePath)) << dm.LastError().toStdString();
    // The damaged file must stay byte for byte as it was: it is neither repaired nor replaced by
    // the template, since songs might still be recovered from it.
    EXPECT_EQ(zv::test::readBytes(livePath.toStdString()), bytes) << name;
    EXPECT_EQ(dm.GetSongCount(), 0);
  }
}

TEST_F(DatabaseTest, WhatIsNoSongDatabaseIsRefused) {
  {
    // A sound SQLite file with none of the song tables; the block closes it before TDMMain opens
    // the same path.
    db::Database other;
    ASSERT_TRUE(other.open(livePath, db::Database::OpenMode::Create));
    other.exec("CREATE TABLE NOTES (X TEXT)");
  }
  TDMMain dm;
  EXPECT_FALSE(dm.OpenDatabase(templatePath, livePath));
  EXPECT_TRUE(dm.LastError().contains("not a song database"));
}

TEST_F(DatabaseTest, AMissingTemplateCreatesNothing) {
  TDMMain dm;
  EXPECT_FALSE(dm.OpenDatabase(qs(dir.file("nowhere/ZONVALE.ZVMDB")), livePath));
  EXPECT_TRUE(dm.LastError().contains("template"));
  // A failed first start must not leave an empty live file, which the next start would take for an
  // existing database.
  EXPECT_FALSE(QFile::exists(livePath));
}

TEST_F(DatabaseTest, SongIdsNeverCollideWithStoredRows) {
  makeDatabaseAt("20260630");  // two songs, IDs 1 and 2, that the counter never handed out
  TDMMain dm;
  ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath));
  // The 3 comes from the stored rows, whose highest ID is 2. The 4 comes from the counter, as no
  // row 3 was stored in between. The row with ID 40 then pushes the next one to 41.
  EXPECT_EQ(dm.NextSongId(), 3);
  EXPECT_EQ(dm.NextSongId(), 4);
  dm.DB.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, MIME, PROG) VALUES (40, 1, 'f', 't', 'MID', 400)");
  EXPECT_EQ(dm.NextSongId(), 41);
  dm.DB.exec("DELETE FROM SONGS");
  // With the table empty, the reset lets numbering start at 1 again.
  ASSERT_TRUE(dm.ResetSongIds());
  EXPECT_EQ(dm.NextSongId(), 1);
}

TEST_F(DatabaseTest, StoredSortTextsCanOnlyNameRealColumns) {
  db::Database db;
  ASSERT_TRUE(db.open(templatePath));
  QStringList actual;
  db::Cursor c = db.query("SELECT name FROM pragma_table_info('SONGS')");
  while (c.next()) actual << c.text("name");
  // The order counts as well as the names: a column added to SONGS has to be added to
  // SongsColumnNames at the same place.
  EXPECT_EQ(actual, SongsColumnNames());

  EXPECT_EQ(SongsColumnName(" title "), "TITLE");
  EXPECT_EQ(SongsColumnName("PROG"), "PROG");
  // Sort texts end up in an ORDER BY, where values cannot be bound, so only a known column name
  // passes. A bare "1" is refused too, because SQL would read it as a column position.
  for (const char* bad : {"TITLE; DROP TABLE SONGS", "UPPER(TITLE)", "", "1"}) EXPECT_TRUE(SongsColumnName(bad).isEmpty()) << bad;
  EXPECT_EQ(SortOrderText("desc      "), "DESC");  // fixed-length texts come back padded
  EXPECT_EQ(SortOrderText("ASC"), "ASC");
  for (const char* bad : {"ASC, ID", "", "UP"}) EXPECT_TRUE(SortOrderText(bad).isEmpty()) << bad;
}

TEST_F(DatabaseTest, AnUnreadableVersionIsAFailure) {
  makeDatabaseAt("20260630");
  {
    db::Database db;
    ASSERT_TRUE(db.open(livePath));
    db.exec("DELETE FROM SONGLISTS WHERE ID = 0");  // the version is read through row 0
  }
  TDMMain dm;
  // Opening still succeeds without row 0; only the upgrade needs it.
  ASSERT_TRUE(dm.OpenDatabase(templatePath, livePath));
  EXPECT_FALSE(dm.UpgradeDatabase());
  EXPECT_EQ(shownMessages().size(), 1);
  // The counter itself is intact, because version() does not go through SONGLISTS. The upgrade has
  // to stop here instead of taking the failed read for an old version and running steps again.
  EXPECT_EQ(version(dm), "20260630");
}
