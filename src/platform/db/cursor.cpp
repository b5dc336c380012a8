/*
 * Steps through the rows of the query a Cursor owns; the getters by name resolve the column with
 * indexOf() and read it through value(int). A Cursor without a query has no rows and gives null
 * values.
 */
#include "platform/db/cursor.h"

#include <QSqlRecord>

namespace zv::db {

Cursor::Cursor(std::unique_ptr<QSqlQuery> query, QString error)
    : query_(std::move(query)), error_(std::move(error)) {}

bool Cursor::next() { return query_ && query_->next(); }

int Cursor::indexOf(const QString& field) const {
  if (!query_) return -1;
  const QString key = field.toUpper();
  auto it = columns_.constFind(key);
  if (it != columns_.constEnd()) return *it;
  const QSqlRecord record = query_->record();
  int found = -1;
  for (int i = 0; i < record.count(); ++i) {
    if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0) {
      found = i;
      break;
    }
  }
  // A miss is cached as -1 too, so an absent field is not searched for again on later rows. Of
  // duplicate names, the first column wins.
  columns_.insert(key, found);
  return found;
}

QVariant Cursor::value(int column) const {
  if (!query_ || column < 0) return {};
  return query_->value(column);
}

QVariant Cursor::value(const QString& field) const { return value(indexOf(field)); }
QString Cursor::text(const QString& field) const { return value(field).toString(); }
qint64 Cursor::integer(const QString& field) const { return value(field).toLongLong(); }
bool Cursor::isNull(const QString& field) const { return value(field).isNull(); }

}  // namespace zv::db
