// One statement prepared on the connection's own SQLite handle, for writing or reading many rows: a row
// costs its binds and one step, with no placeholder lookup or cached copy per value.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace zv::db {

class Database;

class NativeStatement {
public:
  NativeStatement() = default;
  ~NativeStatement();
  NativeStatement(const NativeStatement&) = delete;
  NativeStatement& operator=(const NativeStatement&) = delete;

  // False (error()) when the driver gives no SQLite handle of the library this program is linked with,
  // or when the statement does not prepare. The statement must be finished before db closes.
  bool prepare(Database& db, const QString& sql);
  bool prepared() const { return stmt_ != nullptr; }
  void finish();

  // Positions count from 0, as the "?" marks of the statement. A null QString is bound as ''.
  void bindText(int pos, QStringView value);
  void bindInt(int pos, qint64 value);
  // Runs the statement once and makes it ready for the next row's binds; false (error()) on an error.
  bool exec();
  int changes() const;

  // Steps a query to its next row: true with a row, false at the end or on an error (error() set).
  bool next();
  // A column of the current row, typed as Qt's driver gives it: qint64, double, QString, QByteArray, or
  // a null QString for NULL.
  QVariant value(int column) const;
  // The same column read without a QVariant between: its text ('' for NULL), its integer, or its UTF-8
  // bytes as SQLite holds them (valid until the next step).
  QString text(int column) const;
  qint64 integer(int column) const;
  QByteArrayView bytes(int column) const;
  const QString& error() const { return error_; }

private:
  bool failed();
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<QByteArray> text_;  // the text bound at each position
  QString error_;
};

// The rows this connection has inserted, changed or deleted since it opened; -1 without an SQLite handle.
qint64 TotalChanges(Database& db);
// This connection's row changes and the count of other connections' commits: two equal readings, nothing
// wrote in between. Empty when either cannot be read.
std::optional<std::pair<qint64, qint64>> DatabaseState(Database& db);

}  // namespace zv::db
