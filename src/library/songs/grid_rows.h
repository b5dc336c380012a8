// The songs table's grid rows, what every cached list holds, read on one connection; and the all-songs
// list read on a connection of a thread of its own while the calling thread's events run.
#pragma once

#include "library/songs/song_record.h"

#include <QString>
#include <optional>

namespace zv {

namespace db {
class Database;
}

// The rows of songlist `list` (0: every song) in `order` (an ORDER BY text), in `out`; false (error set)
// when they cannot be read.
bool ReadGridRows(db::Database& db, int list, const QString& order, TListSongs& out, QString& error);

// Every song of the database file `path` in `order`, read on a thread of its own while this thread's
// events run; nothing when it could not be read (the caller reads the list itself).
std::optional<TListSongs> ReadAllSongsWhileEventsRun(const QString& path, const QString& order);

}  // namespace zv
