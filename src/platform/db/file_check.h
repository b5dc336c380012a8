// A quick look at a database file before it is opened: is it an SQLite file, and is it whole?
#pragma once

#include <QString>

namespace zv::db {

// Empty when the file looks like a whole SQLite database; otherwise why it does not.
QString CheckDatabaseFile(const QString& path);

}  // namespace zv::db
