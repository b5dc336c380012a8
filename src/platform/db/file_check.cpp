#include "platform/db/file_check.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstring>

namespace zv::db {

namespace {

quint32 bigEndian(const char* p, int bytes) {
  quint32 v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

}  // namespace

QString CheckDatabaseFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return QStringLiteral("the file does not exist");
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("the file cannot be read: ") + file.errorString();
  const QByteArray header = file.read(100);
  if (header.size() < 100 || std::memcmp(header.constData(), "SQLite format 3\0", 16) != 0)
    return QStringLiteral("the file is not a database");

  // The page count in the header is trustworthy when its "valid-for" number matches the change counter
  // (always so for files written by any SQLite of the last fifteen years).
  quint32 pageSize = bigEndian(header.constData() + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const quint32 changeCounter = bigEndian(header.constData() + 24, 4);
  const quint32 pageCount = bigEndian(header.constData() + 28, 4);
  const quint32 validFor = bigEndian(header.constData() + 92, 4);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return QStringLiteral("the file is not a database");
  // A commit cut short (a crash, a kill) can leave the new header over a body not yet grown; the rollback
  // journal beside it holds the old pages, which SQLite puts back as it opens the file. Only SQLite can
  // judge such a file: refusing it here would throw a whole library away.
  const bool hotJournal = QFileInfo(path + QStringLiteral("-journal")).size() > 0 ||
                          QFileInfo(path + QStringLiteral("-wal")).size() > 0;
  if (pageCount != 0 && validFor == changeCounter && !hotJournal) {
    const qint64 expected = static_cast<qint64>(pageSize) * pageCount;
    if (QFileInfo(path).size() < expected) return QStringLiteral("the file is incomplete (truncated)");
  }
  return {};
}

QString FindDamage(Database& db) {
  Cursor c = db.query(QStringLiteral("PRAGMA quick_check(5)"));
  if (!c.ok()) return c.error();
  QStringList found;
  while (c.next()) found << c.value(0).toString();
  if (found == QStringList{QStringLiteral("ok")}) return {};
  return found.isEmpty() ? db.lastError() : found.join(QStringLiteral("; "));
}

}  // namespace zv::db
