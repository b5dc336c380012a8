// The login of this run and the sync folder it names: written by the account window on the GUI thread,
// read by the export and receive workers.
#pragma once

#include "playback/state/player_state.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace zv {

inline QString AccountEmail;       // GUI thread
inline QString AccountPassword;    // GUI thread; never logged or written to a file
inline LockedText AccountCode;     // empty: nobody logged in this run
inline std::atomic<std::int32_t> AiMinutesLeft{0};
inline QString AiServiceUntil;     // GUI thread
inline const QString AppTag = QStringLiteral("zvgold_mac");

// The sync folder id of a code: the first 8 digits of the salted digest, "-", the code's last 4 characters.
QString SyncFolderIdOf(const QString& code);
// Of the logged-in account; empty when nobody is logged in.
QString GetSyncFolderId();
// The id as it may appear in a log line.
QString MaskedSecret(const QString& secret);

}  // namespace zv
