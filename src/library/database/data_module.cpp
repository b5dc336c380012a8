/*
 * Opens, counts and upgrades the song database over the single connection DB. OpenDatabase has to
 * succeed first; UpgradeDatabase then runs the pending steps inside TRMain and either commits them
 * together or rolls them back. Failures in opening and upgrading go through fail, which keeps the
 * text for LastError and logs it, while the counting and ID routines report failure only by their
 * return value.
 */
#include "library/database/data_module.h"

#include "library/database/settings_config.h"
#include "library/windows/interface_utils.h"
#include "platform/db/file_check.h"
#include "platform/db/generator.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {

// The inner join drops a song whose id_songlist matches no songlist, so this can give fewer rows
// than QSongsRecordCountSql counts.
const QString TDMMain::QSongsSql = QStringLiteral(
    "select s.*, sl.name as songlist from songs s inner join songlists sl on s.id_songlist = sl.id");
const QString TDMMain::QFastSongsSql = QStringLiteral("select * from songs");
const QString TDMMain::QSongsRecordCountSql = QStringLiteral("select count(1) from songs");

namespace {

// Copies beside the target first and renames, so that a failed copy never leaves a half database.
bool copyTemplate(const QString& templatePath, const QString& livePath, QString& error) {
  if (!QFile::exists(templatePath)) {
    error = QStringLiteral("The template database \"%1\" is missing").arg(templatePath);
    return false;
  }
  QDir().mkpath(QFileInfo(livePath).absolutePath());
  const QString part = livePath + QStringLiteral(".part");
  // QFile::copy refuses to overwrite, so a part file left by an interrupted run would block every
  // later attempt.
  QFile::remove(part);
  // QFile::rename does not replace an existing file either, so a live database that has appeared
  // in the meantime is kept.
  if (!QFile::copy(templatePath, part) || !QFile::rename(part, livePath)) {
    QFile::remove(part);
    error = QStringLiteral("Cannot create the database \"%1\" from its template").arg(livePath);
    return false;
  }
  // The copy takes over the template's permissions; from a read-only template the live database
  // could not be written.
  QFile::setPermissions(livePath, QFile::permissions(livePath) | QFile::WriteOwner);
  return true;
}

}  // namespace

QString TemplateDatabasePath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/ZONVALE.ZVMDB");
}

TDMMain::~TDMMain() { CloseDatabase(); }

bool TDMMain::fail(const QString& text) {
  lastError_ = text;
  LogTag(QStringLiteral("Database error"), text);
  return false;
}

bool TDMMain::OpenDatabase() { return OpenDatabase(TemplateDatabasePath(), DatabaseFilePath); }

bool TDMMain::OpenDatabase(const QString& templatePath, const QString& livePath) {
  // An open connection is kept whatever paths are passed, so switching to another file needs
  // CloseDatabase first.
  if (DB.isOpen()) return true;
  lastError_.clear();
  if (livePath.isEmpty()) return fail(QStringLiteral("No path is set for the song database"));
  QString error;
  if (!QFileInfo::exists(livePath) && !copyTemplate(templatePath, livePath, error)) return fail(error);
  if (!DB.open(livePath)) return fail(DB.lastError());
  if (!DB.tableExists(QStringLiteral("SONGS")) || !DB.tableExists(QStringLiteral("SONGLISTS"))) {
    DB.close();
    return fail(QStringLiteral("Cannot open the database \"%1\": it is not a song database").arg(livePath));
  }
  // A damaged file is never written: a change on top of a broken page can lose what is still readable.
  const QString damage = db::FindDamage(DB);
  if (!damage.isEmpty()) {
    DB.close();
    return fail(QStringLiteral("Cannot open the database \"%1\": it is damaged (%2)").arg(livePath, damage));
  }
  DatabaseName = ReadSetting(QStringLiteral("global"), QStringLiteral("database_name"),
                             QStringLiteral("MyDatabase.zgdbs"));
  LogTag(QStringLiteral("Database open"), DB.path());
  return true;
}

void TDMMain::CloseDatabase() { DB.close(); }

int TDMMain::GetSongCount() {
  bool ok = false;
  const QVariant n = DB.scalar(QSongsRecordCountSql, {}, &ok);
  // A failed query and an empty table both give 0; callers cannot tell them apart here.
  return ok ? n.toInt() : 0;
}

std::optional<qint64> TDMMain::NextSongId() { return ReserveSongIds(1); }

std::optional<qint64> TDMMain::ReserveSongIds(int count) {
  const QString name = QStringLiteral("GEN_SONGS");
  // A count below 1 would reserve nothing or move the counter back. A missing generator is created
  // on demand.
  if (count < 1 || (!db::GeneratorExists(DB, name) && !db::CreateGenerator(DB, name))) return std::nullopt;
  bool ok = false;
  // One statement raises the counter past both its old value and the highest stored ID. With VALUE
  // 5, highest ID 9 and count 3 it stores 9 + 3 = 12. An empty table counts as 0 through coalesce.
  const QVariant v = DB.scalar(QStringLiteral("UPDATE ZV_GENERATORS SET VALUE = "
                                              "max(VALUE, (SELECT coalesce(max(ID), 0) FROM SONGS)) + ? "
                                              "WHERE NAME = ? RETURNING VALUE"),
                               {count, name}, &ok);
  if (!ok || !v.isValid()) return std::nullopt;
  // The statement returns the last ID of the block; in the example 12 - 3 + 1 = 10, so the caller
  // owns 10 to 12.
  return v.toLongLong() - count + 1;
}

bool TDMMain::ResetSongIds() {
  const QString name = QStringLiteral("GEN_SONGS");
  if (!db::GeneratorExists(DB, name)) return db::CreateGenerator(DB, name);
  // Going back to 0 cannot hand out an ID still in use, since ReserveSongIds starts above the
  // highest stored one.
  return db::SetGenerator(DB, name, 0);
}

bool TDMMain::UpgradeDatabase() { return UpgradeDatabase(BuiltInUpgradeSteps()); }

bool TDMMain::UpgradeDatabase(const std::vector<UpgradeStep>& steps) {
  lastError_.clear();
  // Started before the version is read, because that read may create the version generator, which
  // a rollback must undo too.
  if (!TRMain.StartTransaction()) return fail(DB.lastError());

  const QString version = ReadOrCreateSchemaVersion(DB);
  if (LOG_ON) ShowMessage(QStringLiteral("CURRENT DB VERSION ") + version);
  if (version == kNoSchemaVersion) {
    // The error text is taken before Rollback, which uses the same connection and could replace
    // it.
    const QString text = QStringLiteral("ERRORE UPDATE: the database version cannot be read - ") + DB.lastError();
    TRMain.Rollback();
    ShowMessage(text);
    return fail(text);
  }

  const UpgradeOutcome up = ApplyUpgrades(DB, steps, version);
  if (!up.ok) {
    TRMain.Rollback();
    // The newest step's failure has its own fixed text.
    const QString shownVersion =
        up.failedVersion == kNewestSchemaVersion ? QStringLiteral("20260629") : up.failedVersion;
    const QString text =
        QStringLiteral("ERRORE UPDATE %1: DatabaseError - %2").arg(shownVersion, up.error);
    ShowMessage(text);
    return fail(text);
  }
  if (!TRMain.Commit()) {
    const QString text = QStringLiteral("ERRORE UPDATE: DatabaseError - ") + DB.lastError();
    TRMain.Rollback();
    ShowMessage(text);
    return fail(text);
  }
  if (LOG_ON && up.ran.contains(kNewestSchemaVersion))
    ShowMessage(QStringLiteral("Database updated to ") + kNewestSchemaVersion);
  if (!up.ran.isEmpty()) LogTag(QStringLiteral("UpgradeDatabase"), up.ran.join(u' '));
  return true;
}

}  // namespace zv
