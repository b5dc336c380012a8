/*
 * Keeps one named Qt connection to an SQLite file and runs statements on it. open() closes what
 * was open, checks the file, registers the connection and proves it with a first read; a failure
 * on the way closes it again. Statements refuse to run on a closed database, and failures leave
 * their text in lastError_. The inTransaction_ flag follows startTransaction(), commit() and
 * rollback(), so a BEGIN sent through exec() is not seen by it.
 */
#include "platform/db/database.h"

#include "platform/db/cursor.h"
#include "platform/db/file_check.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace zv::db {

namespace {

// Qt keeps connections in a registry by name, and adding a name twice replaces the first one. The
// counter gives each Database its own: zv_db_0, zv_db_1 and so on.
std::atomic<int> nextConnection{0};

// Prefers SQLite's own message, then the driver's, then Qt's combined text.
QString errorText(const QSqlError& e) {
  QString t = e.databaseText();
  if (t.isEmpty()) t = e.driverText();
  if (t.isEmpty()) t = e.text();
  return t;
}

bool prepareAndBind(QSqlQuery& q, const QString& sql, const QVariantList& values) {
  if (!q.prepare(sql)) return false;
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  return true;
}

}  // namespace

Database::Database()
    : connectionName_(QStringLiteral("zv_db_%1").arg(nextConnection.fetch_add(1))) {}

Database::~Database() { close(); }

bool Database::open(const QString& path, OpenMode mode) {
  close();
  lastError_.clear();
  if (mode == OpenMode::MustExist) {
    const QString why = CheckDatabaseFile(path);
    if (!why.isEmpty()) {
      lastError_ = QStringLiteral("Cannot open the database \"%1\": %2").arg(path, why);
      return false;
    }
  }
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  if (!db_.isValid()) {
    lastError_ = QStringLiteral("The SQLite driver of Qt is not installed");
    close();
    return false;
  }
  db_.setDatabaseName(path);
  if (!db_.open()) {
    lastError_ = QStringLiteral("Cannot open the database \"%1\": %2").arg(path, errorText(db_.lastError()));
    close();
    return false;
  }
  path_ = path;
  // The first read of the schema is where SQLite notices a file that is not a database at all.
  bool ok = false;
  scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &ok);
  if (!ok) {
    const QString why = lastError_;
    close();
    lastError_ = QStringLiteral("Cannot open the database \"%1\": %2").arg(path, why);
    return false;
  }
  return true;
}

void Database::close() {
  // The registry is asked as well, because a failed addDatabase() can leave the name registered
  // while db_ is invalid.
  if (!db_.isValid() && !QSqlDatabase::contains(connectionName_)) return;
  if (db_.isOpen()) {
    if (inTransaction_) db_.rollback();
    db_.close();
  }
  inTransaction_ = false;
  // db_ must let go of the connection before removeDatabase(), which expects no remaining users.
  // For the same reason, cursors from query() have to be gone before close().
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
  path_.clear();
}

bool Database::isOpen() const { return db_.isValid() && db_.isOpen(); }

int Database::exec(const QString& sql, const QVariantList& values) {
  if (!isOpen()) {
    lastError_ = QStringLiteral("The database is not open");
    return -1;
  }
  QSqlQuery q(db_);
  if (!prepareAndBind(q, sql, values) || !q.exec()) {
    lastError_ = errorText(q.lastError());
    return -1;
  }
  // An unknown count (negative in Qt) becomes 0, so that -1 stays reserved for errors.
  return q.numRowsAffected() < 0 ? 0 : q.numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values, bool* ok) {
  if (ok) *ok = false;
  if (!isOpen()) {
    lastError_ = QStringLiteral("The database is not open");
    return {};
  }
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  if (!prepareAndBind(q, sql, values) || !q.exec()) {
    lastError_ = errorText(q.lastError());
    return {};
  }
  // Set before the row is fetched: a query that ran but found nothing gives ok true with an
  // invalid QVariant. GenId() relies on this to tell a missing counter from an error.
  if (ok) *ok = true;
  return q.next() ? q.value(0) : QVariant();
}

Cursor Database::query(const QString& sql, const QVariantList& values) {
  if (!isOpen()) {
    lastError_ = QStringLiteral("The database is not open");
    return Cursor(nullptr, lastError_);
  }
  auto q = std::make_unique<QSqlQuery>(db_);
  q->setForwardOnly(true);
  if (!prepareAndBind(*q, sql, values) || !q->exec()) {
    lastError_ = errorText(q->lastError());
    return Cursor(nullptr, lastError_);
  }
  // The cursor takes over the running query, already executed but standing before its first row,
  // so the caller starts with next().
  return Cursor(std::move(q), {});
}

bool Database::startTransaction() {
  if (!isOpen()) {
    lastError_ = QStringLiteral("The database is not open");
    return false;
  }
  if (inTransaction_) {
    lastError_ = QStringLiteral("A transaction is already active");
    return false;
  }
  if (!db_.transaction()) {
    lastError_ = errorText(db_.lastError());
    return false;
  }
  inTransaction_ = true;
  return true;
}

bool Database::commit() {
  if (!inTransaction_) {
    lastError_ = QStringLiteral("No transaction is active");
    return false;
  }
  if (!db_.commit()) {
    lastError_ = errorText(db_.lastError());
    return false;  // still open: the caller rolls back
  }
  inTransaction_ = false;
  return true;
}

bool Database::rollback() {
  if (!inTransaction_) return false;
  // Cleared before the attempt, so after a failed rollback a TransactionGuard does not try a
  // second one.
  inTransaction_ = false;
  if (!db_.rollback()) {
    lastError_ = errorText(db_.lastError());
    return false;
  }
  return true;
}

// The name is bound as a value and compared without regard to ASCII case. count(*) gives a row
// even for no match, so a missing table is 0 with ok true, while a failed query is told by ok.
bool Database::tableExists(const QString& name) {
  bool ok = false;
  const QVariant n = scalar(
      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?)"),
      {name}, &ok);
  return ok && n.toInt() > 0;
}

}  // namespace zv::db
