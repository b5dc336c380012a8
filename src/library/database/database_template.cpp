/*
 * Builds a song database from the schema script in a part file beside the target, then moves it
 * into place. Both public functions share build and differ only in whether the upgrade steps
 * follow the schema. Schema, version and upgrades go into one transaction.
 */
#include "library/database/database_template.h"

#include "library/database/schema_upgrade.h"
#include "library/database/sql_resources.h"
#include "platform/db/database.h"
#include "platform/db/script.h"

#include <QFile>

namespace zv {

namespace {

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

bool build(const QString& path, bool upgrade, QString* error) {
  const QString part = path + QStringLiteral(".part");
  QFile::remove(part);
  QString schema;
  if (!ReadSqlResource(QStringLiteral("schema.sql"), schema))
    return fail(error, QStringLiteral("The schema script is missing from the program"));
  {
    db::Database db;
    if (!db.open(part, db::Database::OpenMode::Create)) return fail(error, db.lastError());
    db::TransactionGuard tr(db);
    const db::ScriptResult r = db::RunScript(db, schema);
    if (!r.ok) return fail(error, QStringLiteral("schema.sql: ") + r.error);
    // Needed even without upgrades: it creates the version generator at 0 when the schema has
    // brought none.
    const QString version = ReadOrCreateSchemaVersion(db);
    if (upgrade) {
      const UpgradeOutcome up = ApplyUpgrades(db, BuiltInUpgradeSteps(), version);
      if (!up.ok) return fail(error, up.failedVersion + QStringLiteral(".sql: ") + up.error);
    }
    if (!tr.commit()) return fail(error, db.lastError());
  }
  // QFile::rename does not overwrite, so the old file goes first; until here any failure has left
  // it untouched.
  QFile::remove(path);
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    return fail(error, QStringLiteral("Cannot write %1").arg(path));
  }
  return true;
}

}  // namespace

bool MakeTemplateDatabase(const QString& path, QString* error) { return build(path, true, error); }
bool MakeFirstSchemaDatabase(const QString& path, QString* error) { return build(path, false, error); }

}  // namespace zv
