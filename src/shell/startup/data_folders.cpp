/*
 * Fills the program's path globals and creates the folders they name. HostedMode must be settled
 * first, then SetDataPaths runs, then CreateDataFolders, which only reads the paths already set.
 */
#include "shell/startup/data_folders.h"

#include "playback/midi/sound_remap.h"
#include "playback/state/paths.h"
#include "playback/state/run_mode.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zv {

namespace {

QString join(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Qt returns an empty path when it cannot determine the location; the home folder then takes its
// place, so the paths built on it stay absolute.
QString writableOrHome(QStandardPaths::StandardLocation location) {
  const QString path = QStandardPaths::writableLocation(location);
  return path.isEmpty() ? QDir::homePath() : path;
}

// mkpath also makes missing parents and succeeds when the folder already exists.
bool makeFolder(const QString& path) { return QDir().mkpath(path); }

}  // namespace

QString UserDocumentsFolder() { return writableOrHome(QStandardPaths::DocumentsLocation); }

QString UserLibraryFolder() { return writableOrHome(QStandardPaths::GenericDataLocation); }

void SetDataPaths() {
  DataFolder = join(UserDocumentsFolder(), HostedMode ? QStringLiteral("ZonvaleSpinra") : QStringLiteral("Zonvale Gold"));
  ExportedSongsFolder = join(DataFolder, QStringLiteral("Exported Songs"));
  StoreFolder = join(DataFolder, QStringLiteral("STORE"));
  // Ends in a slash, unlike the folders above, because file names are appended to it directly, as
  // for the catalogue file below.
  LocalPath = join(UserLibraryFolder(), QStringLiteral("ZonvaleGold_LOCAL")) + QLatin1Char('/');
  DatabaseFolder = join(DataFolder, QStringLiteral("Database"));
  TempFolder = join(DataFolder, QStringLiteral("temp"));
  ImportedSongsFolder = join(DataFolder, QStringLiteral("Imported Songs"));
  HistoryFolder = join(DataFolder, QStringLiteral("History"));

  OptionsFilePath = join(DataFolder, QStringLiteral("zvopt.ini"));
  SonglistsFilePath = join(DataFolder, QStringLiteral("slist.ini"));
  F10ListFilePath = join(DataFolder, QStringLiteral("f10v2.ini"));
  F10ListOldFilePath = join(DataFolder, QStringLiteral("f10.ini"));
  BackSongsFilePath = join(DataFolder, QStringLiteral("backsong.ini"));
  YoutubeCatalogue[1] = QStringLiteral("/youtubesongs.html");  // on the maker's site; its host is a setting
  YoutubeCatalogue[2] = LocalPath + QStringLiteral("ytbcat.ctg");
  // Lies beside the program, not in the data folder, so HostedMode does not change it.
  SoundRemapFilePath = join(QCoreApplication::applicationDirPath(), QStringLiteral("sremap.ini"));
  DatabaseFilePath = join(DatabaseFolder, QStringLiteral("ZONVALE.ZVMDB"));
}

QStringList CreateDataFolders() {
  QStringList failed;
  // A failure does not end the work: the remaining folders are still tried and the caller gets the
  // full list.
  if (!makeFolder(DataFolder)) failed << DataFolder;
  // Hosted mode makes only DataFolder; the other paths are set all the same, but their folders may
  // not exist.
  if (HostedMode) return failed;
  for (const QString& folder : {ExportedSongsFolder, StoreFolder, LocalPath, DatabaseFolder, TempFolder,
                                ImportedSongsFolder, HistoryFolder}) {
    if (!makeFolder(folder)) failed << folder;
  }
  return failed;
}

}  // namespace zv
