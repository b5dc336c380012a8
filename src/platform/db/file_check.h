// A quick look at a database file before it is opened (is it an SQLite file, and is it whole?), and
// SQLite's own check once it is open.
#pragma once

#include <QString>

namespace zv::db {

// Empty when the file looks like a whole SQLite database; otherwise why it does not.
QString CheckDatabaseFile(const QString& path);

class Database;
// SQLite's quick check of an open database (it reads every page and writes nothing): empty when the
// file is whole, otherwise the damage SQLite reports.
QString FindDamage(Database& db);

}  // namespace zv::db
