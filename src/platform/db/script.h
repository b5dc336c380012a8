// Runs a text of SQL statements as one unit: split, checked whole, then executed; undone on any error.
#pragma once

#include <QString>
#include <QStringList>

namespace zv::db {

class Database;

// Splits at the semicolons outside quotes and comments; false (with why) when a quote or comment is
// left open. Empty statements are dropped. Trigger bodies (BEGIN ... END) are not supported.
bool SplitScript(const QString& text, QStringList& statements, QString* error = nullptr);

struct ScriptResult {
  bool ok = false;
  int failedStatement = -1;  // 0-based, -1 when the failure is not one statement's
  QString error;
};

// Executes every statement inside the connection's open transaction (or one of its own when none is
// open), behind a savepoint: on an error the script's changes are undone and the rest stays as it was.
ScriptResult RunScript(Database& db, const QString& text);

}  // namespace zv::db
