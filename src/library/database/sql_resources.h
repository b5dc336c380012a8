// The SQL scripts compiled into the program: the first schema and one upgrade script per version.
#pragma once

#include <QString>

namespace zv {

// The text of ":/sql/<name>" (for example "schema.sql", "20260630.sql"); false when there is none.
bool ReadSqlResource(const QString& name, QString& text);

}  // namespace zv
