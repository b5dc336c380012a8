#include "library/database/database_lifecycle.h"

#include "library/database/data_module.h"
#include "library/songs/song_store.h"
#include "library/windows/interface_utils.h"
#include "platform/db/file_check.h"
#include "playback/messages/log.h"
#include "playback/state/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace zv {

namespace {

QString templateFile() { return DatabaseTemplateFile.isEmpty() ? TemplateDatabasePath() : DatabaseTemplateFile; }

bool fail(const QString& text) {
  LogTag(QStringLiteral("Database error"), text);
  return false;
}

// Empty when Path is a whole song database.
QString checkSongDatabase(const QString& path) {
  const QString why = db::CheckDatabaseFile(path);
  if (!why.isEmpty()) return why;
  db::Database db;
  if (!db.open(path)) return db.lastError();
  if (!db.tableExists(QStringLiteral("SONGS")) || !db.tableExists(QStringLiteral("SONGLISTS")))
    return QStringLiteral("it is not a song database");
  return {};
}

// Copies Source beside the live file and renames the copy over it once it is known to be whole, so that
// the live database is never left half written and stays untouched when anything fails before the rename.
bool installDatabaseFile(const QString& source) {
  const QString live = DatabaseFilePath;
  if (live.isEmpty()) return fail(QStringLiteral("No path is set for the song database"));
  const QString what = QStringLiteral("Cannot load the database \"%1\": ").arg(source);
  if (source.isEmpty() || !QFileInfo::exists(source)) return fail(what + QStringLiteral("the file does not exist"));
  QString why = db::CheckDatabaseFile(source);
  if (!why.isEmpty()) return fail(what + why);

  QDir().mkpath(QFileInfo(live).absolutePath());
  const QString part = live + QStringLiteral(".part");
  QFile::remove(part);
  if (!QFile::copy(source, part)) {
    QFile::remove(part);
    return fail(what + QStringLiteral("it cannot be copied to ") + part);
  }
  QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner);
  if (QFileInfo(part).size() != QFileInfo(source).size())
    why = QStringLiteral("the copy is incomplete");
  else
    why = checkSongDatabase(part);
  if (!why.isEmpty()) {
    QFile::remove(part);
    return fail(what + why);
  }

  close_database();
  // A journal left by a crash of the old file must not be played into the new one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(live + QLatin1String(suffix));
  std::error_code ec;
  std::filesystem::rename(part.toStdString(), live.toStdString(), ec);
  if (ec) {
    QFile::remove(part);
    fail(what + QString::fromStdString(ec.message()));
    init_database(true);
    return false;
  }
  return init_database(true);
}

// SQLite writes beside the file too (its journal): both must be writable for a change to be saved.
bool databaseWritable(const QString& path) {
  const QFileInfo file(path);
  return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

bool init_database(bool SkipInvalidate) {
  if (!DMMain) DMMain = std::make_unique<TDMMain>();
  SongStore.reset();
  bool ok = DMMain->OpenDatabase(templateFile(), DatabaseFilePath);
  if (!ok) ShowMessage(DMMain->LastError());
  LogMsg(QStringLiteral("init_database 1/3"));
  if (ok && !databaseWritable(DatabaseFilePath)) {
    // Told once here; each save that fails later says so again. No upgrade is tried on such a file.
    ShowMessage(QStringLiteral("The song database \"%1\" is read-only: changes to the songs and songlists "
                               "cannot be saved.").arg(DatabaseFilePath));
  } else if (ok) {
    // A failed upgrade is shown and logged by the data module; the database stays usable at its version.
    DMMain->UpgradeDatabase();
  }
  LogMsg(QStringLiteral("init_database 2/3"));
  SongStore = std::make_unique<TZonvaleSongs>(*DMMain);
  if (ok && !SkipInvalidate) ok = SongStore->InvalidateAll(false);
  LogMsg(QStringLiteral("init_database 3/3"));
  return ok;
}

void close_database() {
  SongStore.reset();
  if (DMMain) DMMain->CloseDatabase();
}

bool Refresh_DB_SONGS() {
  if (!DMMain || !DMMain->Connected())
    return fail(QStringLiteral("Refresh_DB_SONGS: the database is not open"));
  auto fresh = std::make_unique<TZonvaleSongs>(*DMMain);
  if (!fresh->InvalidateAll(false)) {
    LogMsg(QStringLiteral("Refresh_DB_SONGS: ") + fresh->LastError());
    return false;
  }
  SongStore = std::move(fresh);
  return true;
}

bool replace_database(const QString& FileName) { return installDatabaseFile(FileName); }

bool new_database() { return installDatabaseFile(templateFile()); }

}  // namespace zv
