/*
 * Runs statements directly on the sqlite3 handle inside Qt's connection, bypassing QSqlQuery.
 * prepare() fetches and checks that handle; after it, writers repeat bindText() or bindInt() and
 * exec(), while readers call next() and then the column getters. Each run ends in a reset, which
 * keeps the statement and its bindings for another run. TotalChanges() and DatabaseState() use the
 * same handle to tell whether the data has changed.
 */
#include "platform/db/native_statement.h"

#include "platform/db/database.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace zv::db {

namespace {

// The handle Qt's driver holds; null unless it is a connection of the SQLite this program links, so
// that a driver built with a copy of its own is never handed to another library's routines.
sqlite3* nativeHandle(Database& db, QString& error) {
  const QVariant v = db.handle().driver() ? db.handle().driver()->handle() : QVariant();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) {
    error = QStringLiteral("The database driver gives no SQLite handle");
    return nullptr;
  }
  bool ok = false;
  const QString version = db.scalar(QStringLiteral("SELECT sqlite_version()"), {}, &ok).toString();
  if (!ok || version != QLatin1String(sqlite3_libversion())) {
    error = QStringLiteral("The database driver uses SQLite %1, this program %2").arg(version, sqlite3_libversion());
    return nullptr;
  }
  // The QVariant stores the pointer itself, so constData() is the address of a sqlite3* and is
  // dereferenced once.
  return *static_cast<sqlite3* const*>(v.constData());
}

}  // namespace

NativeStatement::~NativeStatement() { finish(); }

void NativeStatement::finish() {
  // Finalized before text_ is cleared, because the bindings point into those buffers.
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  text_.clear();
}

// Takes the message while the failed step is the latest call, then resets so the statement can be
// bound and run again. It returns false so that callers can return its result directly.
bool NativeStatement::failed() {
  error_ = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
  sqlite3_reset(stmt_);
  return false;
}

bool NativeStatement::prepare(Database& db, const QString& sql) {
  finish();
  error_.clear();
  sqlite3* handle = nativeHandle(db, error_);
  if (!handle) return false;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
    error_ = QString::fromUtf8(sqlite3_errmsg(handle));
    finish();
    return false;
  }
  return true;
}

void NativeStatement::bindText(int pos, QStringView value) {
  // Bound as UTF-8, the file's own text encoding, from a buffer that lives until the next bind of the
  // position: SQLite then neither copies nor converts it.
  if (pos >= int(text_.size())) text_.resize(pos + 1);
  QByteArray& buffer = text_[pos];
  buffer = value.toUtf8();
  // SQLite counts parameters from 1, hence pos + 1. A null pointer would bind NULL, so the empty
  // literal stands in for it.
  sqlite3_bind_text(stmt_, pos + 1, buffer.isNull() ? "" : buffer.constData(), int(buffer.size()), SQLITE_STATIC);
}

void NativeStatement::bindInt(int pos, qint64 value) { sqlite3_bind_int64(stmt_, pos + 1, value); }

bool NativeStatement::exec() {
  if (!stmt_) {
    error_ = QStringLiteral("The statement is not prepared");
    return false;
  }
  const int rc = sqlite3_step(stmt_);
  // A statement that yields rows also counts as success, but only its first step is run; the reset
  // then drops the rest.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) return failed();
  sqlite3_reset(stmt_);
  return true;
}

bool NativeStatement::next() {
  // Cleared first, so that false with an empty error() means the end of the rows.
  error_.clear();
  if (!stmt_) {
    error_ = QStringLiteral("The statement is not prepared");
    return false;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) return failed();
  // After the end the statement is rewound, so a further next() would run the query again from its
  // first row.
  sqlite3_reset(stmt_);
  return false;
}

QVariant NativeStatement::value(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    // Typed as a QString although null, so the QVariant is valid and isNull() is true.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
      const char* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
      return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
    }
    default: {
      // The text is fetched before its length: the fetch may convert the value to UTF-8, and the
      // length must be that of the converted bytes.
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
      return QVariant(QString::fromUtf8(text ? text : "", sqlite3_column_bytes(stmt_, column)));
    }
  }
}

QByteArrayView NativeStatement::bytes(int column) const {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

QString NativeStatement::text(int column) const { return QString::fromUtf8(bytes(column)); }

qint64 NativeStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

// SQLite counts this per connection, for the latest completed insert, update or delete, so read it
// right after exec().
int NativeStatement::changes() const { return stmt_ ? sqlite3_changes(sqlite3_db_handle(stmt_)) : 0; }

qint64 TotalChanges(Database& db) {
  QString error;
  sqlite3* handle = db.isOpen() ? nativeHandle(db, error) : nullptr;
  return handle ? sqlite3_total_changes64(handle) : -1;
}

std::optional<std::pair<qint64, qint64>> DatabaseState(Database& db) {
  bool ok = false;
  // data_version moves when another connection commits, not for this connection's own writes; the
  // total of row changes covers those.
  const qint64 version = db.scalar(QStringLiteral("PRAGMA data_version"), {}, &ok).toLongLong();
  const qint64 changes = TotalChanges(db);
  if (!ok || changes < 0) return std::nullopt;
  return std::pair{changes, version};
}

}  // namespace zv::db
