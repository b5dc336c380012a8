// Named 64-bit counters kept in a table of the database, in place of the SQL generators of other engines.
#pragma once

#include <QString>
#include <optional>

namespace zv::db {

class Database;

inline constexpr const char* kGeneratorTable = "ZV_GENERATORS";

bool GeneratorExists(Database& db, const QString& name);
// Creates the counter at 0 (and its table when missing); false when it exists already or on error.
bool CreateGenerator(Database& db, const QString& name);
bool SetGenerator(Database& db, const QString& name, qint64 value);
// Adds step to the counter and returns the new value (step 0 reads it); nothing when it does not exist.
std::optional<qint64> GenId(Database& db, const QString& name, qint64 step);

}  // namespace zv::db
