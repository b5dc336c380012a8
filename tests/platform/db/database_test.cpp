// The SQLite access layer: opening (and refusing damaged files), bound statements, transactions,
// generators and the script runner.
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/file_check.h"
#include "platform/db/generator.h"
#include "platform/db/script.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zv::db;

namespace {

// Fixture that gives its tests a new database file holding one empty table T. The order of the
// members matters: they are destroyed in reverse, so db goes before dir, the folder its file lives
// in.
class DbTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = QString::fromStdString(dir.file("t.db"));
    // Create mode is needed because the file does not exist yet and a plain open refuses a missing
    // file. A failed ASSERT in SetUp also keeps the test body from running on a closed database.
    ASSERT_TRUE(db.open(path, Database::OpenMode::Create)) << db.lastError().toStdString();
    // exec answers with a row count: 0 for a CREATE TABLE, 1 for a one-row INSERT, and -1 when the
    // statement fails.
    ASSERT_EQ(db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(50))"), 0);
  }
  int count() { return db.scalar("SELECT count(*) FROM T").toInt(); }

  zv::test::TempDir dir;
  QString path;
  Database db;
};

}  // namespace

TEST_F(DbTest, BoundValuesAreNeverReadAsSql) {
  // Pasted into the SQL text, the quote would end the string literal and the rest would drop T. As
  // a bound value it is stored and compared as plain characters.
  const QString hostile = "x'); DROP TABLE T; --";
  ASSERT_EQ(db.exec("INSERT INTO T (ID, NAME) VALUES (?, ?)", {1, hostile}), 1);
  EXPECT_TRUE(db.tableExists("T"));
  Cursor c = db.query("SELECT * FROM T WHERE NAME = ?", {hostile});
  ASSERT_TRUE(c.ok());
  ASSERT_TRUE(c.next());
  // The column is declared as ID, so reading it as "id" shows that field names match regardless of
  // case.
  EXPECT_EQ(c.integer("id"), 1);
  EXPECT_EQ(c.text("NAME"), hostile);
  // A field the result does not have reads as a null value, so a mistyped name gives no error
  // here.
  EXPECT_TRUE(c.value("NO_SUCH_FIELD").isNull());
  EXPECT_FALSE(c.next());
}

TEST_F(DbTest, ErrorsAreReportedNotThrown) {
  EXPECT_EQ(db.exec("INSERT INTO NOWHERE VALUES (1)"), -1);
  EXPECT_FALSE(db.lastError().isEmpty());
  // Starts as true so that the check below proves scalar itself wrote the false.
  bool ok = true;
  EXPECT_FALSE(db.scalar("SELECT nothing FROM NOWHERE", {}, &ok).isValid());
  EXPECT_FALSE(ok);
  EXPECT_FALSE(db.query("SELECT * FROM NOWHERE").ok());
}

TEST_F(DbTest, GuardRollsBackWhatWasNotCommitted) {
  {
    // The guard starts the transaction, and leaving this block without commit() makes its
    // destructor roll the row back.
    TransactionGuard guard(db);
    ASSERT_TRUE(guard.started());
    db.exec("INSERT INTO T (ID) VALUES (1)");
  }
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(db.inTransaction());
  {
    TransactionGuard guard(db);
    db.exec("INSERT INTO T (ID) VALUES (2)");
    // After a commit the destructor has nothing left to undo, so row 2 survives and the count
    // becomes 1.
    EXPECT_TRUE(guard.commit());
  }
  EXPECT_EQ(count(), 1);
}

TEST_F(DbTest, ExplicitTransactionIsNotNested) {
  Transaction tr(db);
  ASSERT_TRUE(tr.StartTransaction());
  // A second start is refused and leaves the first transaction running, which is why the Rollback
  // below still undoes the insert.
  EXPECT_FALSE(tr.StartTransaction());
  EXPECT_TRUE(tr.Active());
  db.exec("INSERT INTO T (ID) VALUES (1)");
  EXPECT_TRUE(tr.Rollback());
  EXPECT_EQ(count(), 0);
  // The rollback has ended the transaction, so there is nothing to commit and the answer is false.
  EXPECT_FALSE(tr.Commit());
}

TEST_F(DbTest, GeneratorsCountAndReset) {
  EXPECT_FALSE(GeneratorExists(db, "GEN_SONGS"));
  // Asking a missing generator for a number returns an empty optional and does not create it.
  EXPECT_FALSE(GenId(db, "GEN_SONGS", 1).has_value());
  ASSERT_TRUE(CreateGenerator(db, "GEN_SONGS"));
  EXPECT_FALSE(CreateGenerator(db, "GEN_SONGS"));
  // A step of 0 reads the current value without moving it. Other steps return the value after the
  // addition: 0 + 1 gives 1, then 1 + 10 gives 11.
  EXPECT_EQ(GenId(db, "GEN_SONGS", 0), 0);
  EXPECT_EQ(GenId(db, "GEN_SONGS", 1), 1);
  EXPECT_EQ(GenId(db, "GEN_SONGS", 10), 11);
  ASSERT_TRUE(SetGenerator(db, "GEN_SONGS", 20260630));
  EXPECT_EQ(GenId(db, "GEN_SONGS", 0), 20260630);
  EXPECT_FALSE(SetGenerator(db, "NO_SUCH", 1));
}

TEST(ScriptSplit, QuotesAndCommentsKeepTheirSemicolons) {
  QStringList s;
  // Semicolons inside the quoted text, the line comment, the block comment and the quoted "N;"
  // must not split. The doubled '' is an escaped quote, so the literal goes on to the c.
  ASSERT_TRUE(SplitScript("INSERT INTO T VALUES ('a;b''c'); -- one; two\n"
                          "/* x; y */ UPDATE T SET NAME = \"N;\" ;;\n  ",
                          s));
  // The empty statement between the two closing semicolons and the blanks after them add no entry,
  // which leaves the INSERT and the UPDATE.
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0], "INSERT INTO T VALUES ('a;b''c')");
  // Starting at UPDATE shows that the comments standing before the statement are dropped.
  EXPECT_TRUE(s[1].startsWith("UPDATE T SET NAME = \"N;\""));
  QString why;
  // A quote or block comment still open at the end of the text fails the split. The reason goes to
  // the optional last argument, which the last call below leaves out.
  EXPECT_FALSE(SplitScript("SELECT 'open", s, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(SplitScript("SELECT 1 /* open", s));
}

TEST_F(DbTest, FailingScriptLeavesNothingBehind) {
  db.exec("INSERT INTO T (ID, NAME) VALUES (1, 'keep')");
  const ScriptResult r = RunScript(db, "UPDATE T SET NAME = 'gone'; ALTER TABLE T ADD COLUMN X INTEGER;"
                                       "INSERT INTO NOWHERE VALUES (1);");
  EXPECT_FALSE(r.ok);
  // The index counts from 0: UPDATE is 0, ALTER is 1, and the INSERT into the missing table is 2.
  EXPECT_EQ(r.failedStatement, 2);
  EXPECT_EQ(db.scalar("SELECT NAME FROM T").toString(), "keep");
  // SQLite undoes schema changes with the transaction too, so the column added by the ALTER is
  // gone and selecting it fails.
  EXPECT_FALSE(db.query("SELECT X FROM T").ok());

  // Inside a caller's transaction only the script is undone.
  ASSERT_TRUE(db.startTransaction());
  db.exec("INSERT INTO T (ID) VALUES (2)");
  // The second INSERT repeats primary key 3, so the script fails and its first row goes as well,
  // while row 2 of the caller's transaction stays.
  EXPECT_FALSE(RunScript(db, "INSERT INTO T (ID) VALUES (3); INSERT INTO T (ID) VALUES (3)").ok);
  EXPECT_TRUE(db.inTransaction());
  EXPECT_TRUE(RunScript(db, "INSERT INTO T (ID) VALUES (4)").ok);
  ASSERT_TRUE(db.commit());
  // Rows 1, 2 and 4 remain.
  EXPECT_EQ(count(), 3);
}

TEST(DbOpen, MissingFileIsNotCreated) {
  zv::test::TempDir dir;
  Database db;
  const QString path = QString::fromStdString(dir.file("none.db"));
  EXPECT_FALSE(db.open(path));
  EXPECT_TRUE(db.lastError().contains("does not exist"));
  // SQLite can create a missing file when it opens one, so the test also looks at the disk.
  EXPECT_FALSE(QFile::exists(path));
}

TEST(DbOpen, DamagedFilesFailClearlyAndStayAsTheyWere) {
  zv::test::TempDir dir;
  const std::string good = dir.file("good.db");
  {
    Database db;
    ASSERT_TRUE(db.open(QString::fromStdString(good), Database::OpenMode::Create));
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT)");
    // One transaction around the loop spares a commit, with its disk writes, for each of the 2000
    // rows.
    db.startTransaction();
    for (int i = 0; i < 2000; ++i) db.exec("INSERT INTO T (NAME) VALUES (?)", {QString(200, 'x')});
    db.commit();
  }
  const std::vector<std::uint8_t> whole = zv::test::readBytes(good);
  // 2000 rows of 200 characters make about 400,000 bytes, so both cuts below really remove pages.
  ASSERT_GT(whole.size(), 100000u);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  std::vector<std::uint8_t> garbage(8192);
  // The bytes run 3, 10, 17 and so on, wrapping at 256, so they do not begin with SQLite's header
  // text.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7 + 3);
  // SQLite would take an empty file for a new database, but here it must be refused. The 100 bytes
  // of the last case are exactly SQLite's file header, which then describes pages that are not
  // there.
  const std::vector<Case> cases = {
      {"garbage", garbage, "not a database"},
      {"empty", {}, "not a database"},
      {"truncated", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2), "truncated"},
      {"header only", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 100), "truncated"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(std::string(c.name) + ".db");
    zv::test::writeBytes(path, c.bytes);
    Database db;
    EXPECT_FALSE(db.open(QString::fromStdString(path))) << c.name;
    EXPECT_TRUE(db.lastError().contains(c.why)) << c.name << ": " << db.lastError().toStdString();
    EXPECT_FALSE(db.isOpen());
    // The bytes must be the same after the refusal: a failed open may not write to the file.
    EXPECT_EQ(zv::test::readBytes(path), c.bytes) << c.name;
  }
}

// A commit cut short: the file already holds pages of the unfinished transaction (spilled from a small
// cache), a header counting pages the file does not hold yet, and the hot rollback journal beside it. The
// open must leave the repair to SQLite, which gives back the old rows, instead of refusing the file.
TEST(Database, ACommitCutShortIsRolledBackNotRefused) {
  zv::test::TempDir dir;
  const QString live = QString::fromStdString(dir.file("live.db"));
  const QString cut = QString::fromStdString(dir.file("cut.db"));
  {
    Database db;
    ASSERT_TRUE(db.open(live, Database::OpenMode::Create));
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT)");
    db.exec("INSERT INTO T (NAME) VALUES ('old')");
  }
  const qint64 oldSize = QFileInfo(live).size();
  {
    Database db;
    ASSERT_TRUE(db.open(live));
    // With ten pages of cache, the roughly 200,000 bytes inserted below do not fit, so SQLite
    // writes changed pages to the file before the commit.
    db.exec("PRAGMA cache_size=10");
    ASSERT_TRUE(db.startTransaction());
    for (int i = 0; i < 500; ++i) db.exec("INSERT INTO T (NAME) VALUES (?)", {QString(400, 'n')});
    // What a kill at this point leaves on disk, copied under another name while the transaction holds on.
    ASSERT_TRUE(QFile::copy(live, cut));
    // SQLite looks for the journal under the database's name plus "-journal", so the copy has to
    // follow the new name.
    ASSERT_TRUE(QFile::copy(live + "-journal", cut + "-journal"));
    // Brings live back to its single old row, so the second run can grow it again and commit.
    db.rollback();
  }
  // The header of the finished commit was written, its new pages never reached the disk: the body ends
  // where the old file did. (The journal always holds the old first page, so the rollback restores it.)
  {
    Database db;
    ASSERT_TRUE(db.open(live));
    ASSERT_TRUE(db.startTransaction());
    for (int i = 0; i < 500; ++i) db.exec("INSERT INTO T (NAME) VALUES (?)", {QString(400, 'n')});
    ASSERT_TRUE(db.commit());
  }
  QFile grown(live), target(cut);
  // ReadWrite keeps the contents of the target. Opening it for writing alone would empty it.
  ASSERT_TRUE(grown.open(QIODevice::ReadOnly) && target.open(QIODevice::ReadWrite));
  // The first 100 bytes are the SQLite header, which holds the page count of the grown file.
  ASSERT_EQ(target.write(grown.read(100)), 100);
  target.close();
  ASSERT_TRUE(QFile::resize(cut, oldSize));
  // Alone, without its journal, that file is one the quick check calls incomplete.
  const QString alone = QString::fromStdString(dir.file("alone.db"));
  ASSERT_TRUE(QFile::copy(cut, alone));
  ASSERT_TRUE(CheckDatabaseFile(alone).contains(QStringLiteral("truncated")));
  Database db;
  ASSERT_TRUE(db.open(cut)) << db.lastError().toStdString();
  Cursor c = db.query("SELECT NAME FROM T ORDER BY ID");
  ASSERT_TRUE(c.next());
  EXPECT_EQ(c.value(0).toString(), QStringLiteral("old"));
  EXPECT_FALSE(c.next());
}
