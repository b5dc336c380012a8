// Statements on SQLite's own handle: rows written and read back as Qt's driver writes and reads them.
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/native_statement.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace zv::db;

namespace {

// Fixture with a fresh table T. As db is declared after dir, it is destroyed before the folder
// that holds its file.
class NativeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(QString::fromStdString(dir.file("t.db")), Database::OpenMode::Create));
    // V has no declared type, so SQLite keeps a value in the type it was bound with. NAME is NOT
    // NULL to tell an empty text from a null one.
    ASSERT_EQ(db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(50) NOT NULL, V)"), 0);
  }
  zv::test::TempDir dir;
  Database db;
};

}  // namespace

TEST_F(NativeTest, ValuesReadAsQtsDriverReadsThem) {
  // The list sets an empty string beside a null, since the two must stay distinct. The byte array
  // is given its length of 3 because it begins with a zero byte, where a plain C string would end.
  const QVariantList values = {qint64(-7), QString::fromUtf8("Caf\u00e9 \u266b"), QString(""), QVariant(), 2.5,
                               QByteArray("\x00\x01z", 3)};
  for (int i = 0; i < values.size(); ++i)
    ASSERT_EQ(db.exec("INSERT INTO T (ID, NAME, V) VALUES (?, 'n', ?)", {i, values[i]}), 1);
  NativeStatement q;
  ASSERT_TRUE(q.prepare(db, "SELECT V FROM T ORDER BY ID")) << q.error().toStdString();
  Cursor c = db.query("SELECT V FROM T ORDER BY ID");
  int rows = 0;
  // Both readers step together over the same query, so each row is compared with Qt's own reading
  // of it. The row count afterwards catches a loop that stopped early.
  while (q.next()) {
    SCOPED_TRACE(rows);
    ASSERT_TRUE(c.next());
    const QVariant mine = q.value(0), qts = c.value(0);
    // The type is compared separately because QVariant's == can convert between numeric types.
    EXPECT_EQ(mine.typeId(), qts.typeId());
    EXPECT_EQ(mine.isNull(), qts.isNull());
    EXPECT_EQ(mine, qts);
    ++rows;
  }
  EXPECT_TRUE(q.error().isEmpty());
  EXPECT_EQ(rows, values.size());
}

TEST_F(NativeTest, RowsWrittenWithBoundTextAndIntegers) {
  NativeStatement ins;
  ASSERT_TRUE(ins.prepare(db, "INSERT INTO T (ID, NAME, V) VALUES (?, ?, ?)")) << ins.error().toStdString();
  struct Case {
    qint64 id;
    QString name;
    QString v;
  };
  // A null text is written as '' (a NOT NULL column takes it); a hostile text stays data.
  const std::vector<Case> cases = {{1, QString::fromUtf8("\u00c0 la carte"), "x"},
                                   {2, QString(), QString()},
                                   {3, "x'); DROP TABLE T; --", ""}};
  for (const Case& c : cases) {
    // Parameters are counted from 0 here, so 0 is the first question mark.
    ins.bindInt(0, c.id);
    ins.bindText(1, c.name);
    ins.bindText(2, c.v);
    ASSERT_TRUE(ins.exec()) << ins.error().toStdString();
    EXPECT_EQ(ins.changes(), 1);
  }
  // A refused row reports the database's text and leaves the statement ready for the next row.
  ins.bindInt(0, 1);
  EXPECT_FALSE(ins.exec());
  EXPECT_TRUE(ins.error().contains("UNIQUE")) << ins.error().toStdString();
  // Just the ID is bound again. The row goes in because the texts of the third case are still
  // bound, as NAME would refuse a NULL.
  ins.bindInt(0, 4);
  EXPECT_TRUE(ins.exec());
  ins.finish();
  for (const Case& c : cases) {
    Cursor r = db.query("SELECT NAME, V, typeof(V) FROM T WHERE ID = ?", {c.id});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), c.name.isNull() ? QString("") : c.name);
    // V would accept NULL, so "text" proves that the null string of the second case was written as
    // ''.
    EXPECT_EQ(r.value(2).toString(), "text");
  }
  // Three cases plus row 4. The refused row added nothing, and the hostile name did not drop the
  // table.
  EXPECT_EQ(db.scalar("SELECT count(*) FROM T").toInt(), 4);
}

TEST_F(NativeTest, ABadStatementIsRefusedWithTheDatabasesText) {
  NativeStatement q;
  EXPECT_FALSE(q.prepare(db, "SELECT X FROM NOWHERE"));
  EXPECT_TRUE(q.error().contains("NOWHERE")) << q.error().toStdString();
  EXPECT_FALSE(q.prepared());
  // Running a statement whose prepare failed returns false.
  EXPECT_FALSE(q.exec());
}
