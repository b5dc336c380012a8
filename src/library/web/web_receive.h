// The receive of a library from the account's sync space: the shared state the receive window shows,
// the list of files, the songlist settings, the pruning of unlisted songs and the downloads, each
// path the service names checked to stay inside the destination folder.
#pragma once

#include "playback/state/player_state.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace zv {

struct TwebFile {
  QString folder;    // inside "_mobile_files_": "list07" or "_extra_files_/<folder>"
  QString filename;
  QString md5;
};

inline LockedText ReceiveStatusText;
inline LockedText ReceiveDetailText;
inline std::atomic<std::int32_t> DownloadProgressSimple{0};
inline std::atomic<bool> ReceiveAbort{false};
inline QString SyncListName;       // GUI thread: the list the service named ("list_golddesk")
inline LockedText ReceiveFolderId;  // the sync folder id of the receive
// The user's Library folder + "/download_temp.tmp".
QString DownloadTempFile();

// Splits the service's list (CR line ends; LF removed first). False, and `files` empty, unless every line
// is well formed (three fields, the third 32 hex digits) and there is at least one.
bool ParseWebFileList(const QString& text, std::vector<TwebFile>& files);

// The destination of an entry, or empty when it would leave baseFolder (one or two plain folder names,
// one plain file name; no "\", NUL, "." or ".."; resolved through existing links, still inside).
QString SafeReceivePath(const QString& baseFolder, const QString& folder, const QString& filename);

// "/zvsync/<id>/" + the segments, each percent-encoded ("#" as "%23"), on the service's base address.
QString SyncSpaceUrl(const QString& folderId, const QStringList& segments);

// Applies a "songlists.cfg" of exactly 2880 bytes to the slots 0..39 (the name of slot 9 stays) and the
// songlist rows, and saves them; anything else changes nothing. True when applied.
bool ApplySonglistsCfg(const QByteArray& cfg);

// Deletes the files directly in baseFolder/list01..list40 that no entry names (any letter case).
void DeleteUnwantedSongs(const QString& baseFolder, const std::vector<TwebFile>& files);

// Blocking GET into path (through a temporary file beside it), keeping DownloadProgressSimple.
bool DownloadFileSimple(const QString& url, const QString& path);

// The worker: every entry whose local copy is missing or differs is downloaded, until ReceiveAbort.
void StartSyncro(const QString& baseFolder, const std::vector<TwebFile>& files, const QString& folderId);

}  // namespace zv
