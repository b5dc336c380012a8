// The versioned schema of the song database: reading the version and applying the upgrade scripts.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zv {

namespace db {
class Database;
}

inline const QString kNewestSchemaVersion = QStringLiteral("20260630");
inline const QString kNoSchemaVersion = QStringLiteral("NA");

struct UpgradeStep {
  QString version;  // yyyymmdd; steps run when the database's version text sorts before it
  QString script;
};

// The program's upgrades, oldest first, read from its resources.
std::vector<UpgradeStep> BuiltInUpgradeSteps();

// The S_VERSION generator as text, read through SONGLISTS row 0. A database without the generator gets
// it at "0"; "NA" when it can be neither read nor created.
QString ReadOrCreateSchemaVersion(db::Database& db);

struct UpgradeOutcome {
  bool ok = true;
  QStringList ran;        // the versions whose scripts ran, in order
  QString failedVersion;  // the step that failed
  QString error;
};

// Runs every step newer than Version (compared as texts) in the open transaction, setting S_VERSION after
// each; stops at the first failure (the caller rolls back).
UpgradeOutcome ApplyUpgrades(db::Database& db, const std::vector<UpgradeStep>& steps, const QString& version);

}  // namespace zv
