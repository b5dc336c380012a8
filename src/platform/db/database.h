// One SQLite connection through Qt SQL: open with a damage check, bound statements, explicit transactions.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QSqlDatabase>

namespace zv::db {

class Cursor;

class Database {
public:
  enum class OpenMode { MustExist, Create };

  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // MustExist never creates a file: a missing, damaged or foreign file fails with a clear lastError().
  bool open(const QString& path, OpenMode mode = OpenMode::MustExist);
  void close();
  bool isOpen() const;
  const QString& path() const { return path_; }
  const QString& lastError() const { return lastError_; }

  // Runs one statement with positional values bound to its "?" marks; rows changed, or -1 on error.
  int exec(const QString& sql, const QVariantList& values = {});
  // The first column of the first row; an invalid QVariant when there is no row or on error (ok tells).
  QVariant scalar(const QString& sql, const QVariantList& values = {}, bool* ok = nullptr);
  // A forward-only cursor over the rows; check Cursor::ok().
  Cursor query(const QString& sql, const QVariantList& values = {});

  bool startTransaction();
  bool commit();
  bool rollback();
  bool inTransaction() const { return inTransaction_; }

  bool tableExists(const QString& name);

  QSqlDatabase& handle() { return db_; }
  void setError(const QString& text) { lastError_ = text; }

private:
  QSqlDatabase db_;
  QString connectionName_;
  QString path_;
  QString lastError_;
  bool inTransaction_ = false;
};

// Holds a transaction open for one scope: rolls it back unless commit() succeeded.
class TransactionGuard {
public:
  explicit TransactionGuard(Database& db) : db_(db), started_(db.startTransaction()) {}
  ~TransactionGuard() {
    if (started_ && db_.inTransaction()) db_.rollback();
  }
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;
  bool started() const { return started_; }
  bool commit() { return started_ && db_.commit(); }

private:
  Database& db_;
  bool started_;
};

// The shared write transaction of a connection, started and finished explicitly by each writer.
class Transaction {
public:
  explicit Transaction(Database& db) : db_(db) {}
  bool StartTransaction() { return db_.startTransaction(); }
  bool Commit() { return db_.commit(); }
  bool Rollback() { return db_.rollback(); }
  bool Active() const { return db_.inTransaction(); }

private:
  Database& db_;
};

}  // namespace zv::db
