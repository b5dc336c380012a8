// The data module: the one connection to the song database, its write transaction, and the routines that
// open, count and upgrade it.
#pragma once

#include "library/database/schema_upgrade.h"
#include "platform/db/database.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

class TDMMain {
public:
  TDMMain() = default;
  ~TDMMain();  // closes the connection (DataModuleDestroy)
  TDMMain(const TDMMain&) = delete;
  TDMMain& operator=(const TDMMain&) = delete;

  // The query texts the song Parts name.
  static const QString QSongsSql;             // the database window's grid: songs with their list's name
  static const QString QFastSongsSql;         // every song row
  static const QString QSongsRecordCountSql;  // the number of songs

  // When not connected: copies the template to the live file when that is missing (never over it), then
  // connects and reads DatabaseName from the settings file. False with LastError() when the template is
  // missing or the live file is damaged or no song database; the live file is then left as it was.
  bool OpenDatabase(const QString& templatePath, const QString& livePath);
  bool OpenDatabase();  // the template beside the program, DatabaseFilePath
  void CloseDatabase();
  bool Connected() const { return DB.isOpen(); }

  int GetSongCount();  // 0 on error

  // The next song ID from GEN_SONGS, never one a stored song already has (a copied-in database may hold
  // rows the counter has not seen); nothing on error. Use inside the writer's transaction.
  std::optional<qint64> NextSongId();
  // The first of `count` consecutive IDs taken from GEN_SONGS at once (the import's blocks).
  std::optional<qint64> ReserveSongIds(int count);
  // Sets GEN_SONGS back (after every song was deleted).
  bool ResetSongIds();

  // Brings the schema to kNewestSchemaVersion in one transaction. A failed script leaves the database and
  // its version as they were, is shown to the user and logged, and gives False.
  bool UpgradeDatabase();
  bool UpgradeDatabase(const std::vector<UpgradeStep>& steps);

  const QString& LastError() const { return lastError_; }

  db::Database DB;
  db::Transaction TRMain{DB};

private:
  bool fail(const QString& text);
  QString lastError_;
};

// Created once at start-up (not when hosted), before the main window.
inline std::unique_ptr<TDMMain> DMMain;

// The display name of the current database copy, from the settings file.
inline QString DatabaseName;

// "ZONVALE.ZVMDB" in the program's folder.
QString TemplateDatabasePath();

}  // namespace zv
