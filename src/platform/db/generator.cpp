/*
 * Keeps named counters as rows of one table, which CreateGenerator() makes on first use. Counter
 * names are compared exactly, case included. SetGenerator() and GenId() do not create a missing
 * counter but report it through the database's error text.
 */
#include "platform/db/generator.h"

#include "platform/db/database.h"

namespace zv::db {

bool GeneratorExists(Database& db, const QString& name) {
  if (!db.tableExists(QString::fromLatin1(kGeneratorTable))) return false;
  bool ok = false;
  const QVariant n = db.scalar(QStringLiteral("SELECT count(*) FROM ZV_GENERATORS WHERE NAME = ?"), {name}, &ok);
  return ok && n.toInt() > 0;
}

bool CreateGenerator(Database& db, const QString& name) {
  if (db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ZV_GENERATORS ("
                             "NAME VARCHAR(63) NOT NULL PRIMARY KEY, VALUE INTEGER NOT NULL)")) < 0)
    return false;
  // NAME is the primary key, so inserting an existing name fails and leaves its value untouched.
  return db.exec(QStringLiteral("INSERT INTO ZV_GENERATORS (NAME, VALUE) VALUES (?, 0)"), {name}) == 1;
}

bool SetGenerator(Database& db, const QString& name, qint64 value) {
  const int n = db.exec(QStringLiteral("UPDATE ZV_GENERATORS SET VALUE = ? WHERE NAME = ?"), {value, name});
  // Only 0 rows means a missing counter; at -1 the error set by exec() is kept.
  if (n == 0) db.setError(QStringLiteral("The generator %1 does not exist").arg(name));
  return n == 1;
}

std::optional<qint64> GenId(Database& db, const QString& name, qint64 step) {
  bool ok = false;
  // Adding and reading back are one statement, so no other writer can slip between them: from 5,
  // step 3 stores and returns 8.
  const QVariant v =
      step == 0 ? db.scalar(QStringLiteral("SELECT VALUE FROM ZV_GENERATORS WHERE NAME = ?"), {name}, &ok)
                : db.scalar(QStringLiteral("UPDATE ZV_GENERATORS SET VALUE = VALUE + ? WHERE NAME = ? "
                                           "RETURNING VALUE"),
                            {step, name}, &ok);
  if (!ok) return std::nullopt;
  if (!v.isValid()) {
    db.setError(QStringLiteral("The generator %1 does not exist").arg(name));
    return std::nullopt;
  }
  return v.toLongLong();
}

}  // namespace zv::db
