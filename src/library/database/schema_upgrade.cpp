/*
 * Keeps the schema version in a generator and runs the scripts that are newer. The caller opens a
 * transaction, reads the version, passes it to ApplyUpgrades and then commits or rolls back by the
 * outcome.
 */
#include "library/database/schema_upgrade.h"

#include "library/database/sql_resources.h"
#include "platform/db/database.h"
#include "platform/db/generator.h"
#include "platform/db/script.h"

namespace zv {

namespace {
const QString kVersionGenerator = QStringLiteral("S_VERSION");
}

std::vector<UpgradeStep> BuiltInUpgradeSteps() {
  std::vector<UpgradeStep> steps;
  // Must stay oldest first, as ApplyUpgrades runs the steps in list order.
  for (const QString& version : {QStringLiteral("20240416"), QStringLiteral("20240910"), kNewestSchemaVersion}) {
    UpgradeStep step{version, {}};
    ReadSqlResource(version + QStringLiteral(".sql"), step.script);  // a missing one fails when it runs
    steps.push_back(step);
  }
  return steps;
}

QString ReadOrCreateSchemaVersion(db::Database& db) {
  if (db::GeneratorExists(db, kVersionGenerator)) {
    bool ok = false;
    // The join needs songlist row 0: without it no row comes back, even though the generator
    // exists.
    const QVariant v = db.scalar(QStringLiteral("SELECT g.VALUE AS DBVERSION FROM SONGLISTS s "
                                                "JOIN ZV_GENERATORS g ON g.NAME = ? WHERE s.ID = 0"),
                                 {kVersionGenerator}, &ok);
    return ok && v.isValid() ? QString::number(v.toLongLong()) : kNoSchemaVersion;
  }
  if (db::CreateGenerator(db, kVersionGenerator) && db::SetGenerator(db, kVersionGenerator, 0))
    return QStringLiteral("0");
  return kNoSchemaVersion;
}

UpgradeOutcome ApplyUpgrades(db::Database& db, const std::vector<UpgradeStep>& steps, const QString& version) {
  UpgradeOutcome out;
  for (const UpgradeStep& step : steps) {
    // Eight-digit dates sort as texts in date order, and "0" sorts before them all. From
    // "20240910" only the 20260630 step runs.
    if (!(version < step.version)) continue;
    db::ScriptResult r;
    if (step.script.trimmed().isEmpty())
      r.error = QStringLiteral("The upgrade script %1 is missing").arg(step.version);
    else
      r = db::RunScript(db, step.script);
    // The number stored, such as 20240416, reads back as the same text for the next comparison.
    if (r.ok && !db::SetGenerator(db, kVersionGenerator, step.version.toLongLong())) {
      r.ok = false;
      r.error = db.lastError();
    }
    if (!r.ok) {
      out.ok = false;
      out.failedVersion = step.version;
      out.error = r.error;
      return out;
    }
    out.ran << step.version;
  }
  return out;
}

}  // namespace zv
