// Forward-only reading of a query's rows, with the columns found by name.
#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

namespace zv::db {

class Cursor {
public:
  Cursor() = default;
  Cursor(std::unique_ptr<QSqlQuery> query, QString error);

  bool ok() const { return query_ != nullptr; }
  const QString& error() const { return error_; }
  bool next();

  // Column values of the current row by field name (any case); an unknown name gives a null value.
  QVariant value(const QString& field) const;
  QString text(const QString& field) const;
  qint64 integer(const QString& field) const;
  bool isNull(const QString& field) const;
  int indexOf(const QString& field) const;
  QVariant value(int column) const;

private:
  std::unique_ptr<QSqlQuery> query_;
  QString error_;
  mutable QHash<QString, int> columns_;
};

}  // namespace zv::db
