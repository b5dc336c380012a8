// The export of the song library to the account's sync space: the staged files ("ZonvaleGold_DB.dbex",
// "songlists.cfg", "web_input.txt", the zipped per-song settings) and the upload of what changed.
#pragma once

#include "library/web/web_upload.h"
#include "playback/state/player_state.h"

#include <QString>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <cstdint>

namespace zv {

namespace db {
class Database;
}

inline LockedText WebExportStatus;
inline std::atomic<bool> WebExportAbort{false};
// Running from the worker's start to its end (the database window disables its controls meanwhile).
inline std::atomic<bool> WebExportRunning{false};
// The pause between the "timed out" retries of SendFilesList (tests shorten it).
inline std::atomic<int> WebExportRetryWaitMs{5000};

// The staging area: "websync" in the temp folder, with its "compat" sub-folder (ends with "/").
QString WebSyncStagingFolder();

// Runs on a worker thread: "OK", or the text of the failure.
QString WebExportDatabase(std::int32_t SongCount);
void AbortWebExport();
QString GetWebExportStatus();
// Action "used": false (all 0) when the reply is not an OK reply or nobody is logged in.
bool GetUsedWebSpace(std::int32_t& Used, std::int32_t& Quota, std::int32_t& Percent);

// The writers, over a connection of the calling thread.
QString CleanExportText(const QString& text);
QString NormalizeChannelList(const QString& list);
QString WriteDbexFile(db::Database& Db, const QString& Separator, const QString& FileName);
QString WriteSonglistsCfg();
std::int64_t BuildWebFileList(db::Database& Db);
// Also collects the "path|folder" lines written (as the file holds them), which alone may be uploaded.
std::int64_t BuildWebFileList(db::Database& Db, QSet<QString>* Listed);
std::int32_t GenerateZvsFiles(db::Database& Db);
QString ZipZvsFiles();
QString ZipZvsCompatFiles();
// Uploads the lines of the service's list whose file changed and whose "path|folder" is in Allowed.
QString SendFilesList(const QString& ListText, const QString& FolderId, const QString& Code,
                      const QSet<QString>& Allowed);

}  // namespace zv
