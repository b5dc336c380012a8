// Bringing the song database into use with its song store, and replacing it with a copy or a fresh one.
#pragma once

#include <QString>

namespace zv {

// The template a missing live database is made from; empty means the one beside the program.
inline QString DatabaseTemplateFile;

// Opens DatabaseFilePath (from the template when missing) and upgrades it, then creates SongStore and,
// unless SkipInvalidate, loads every list. False when the database could not be opened or its lists not
// loaded; SongStore exists afterwards in every case (empty when nothing could be read).
bool init_database(bool SkipInvalidate);
// Frees SongStore (an open import is dropped) and closes the database.
void close_database();
// A new SongStore with every list loaded; when that fails the old one stays and the reason is logged.
bool Refresh_DB_SONGS();
// Makes the database file FileName the live database: copied beside the live file, checked whole, then
// renamed over it and opened (the caller reloads the lists). A missing, unreadable or foreign file leaves
// the live database as it was, open.
bool replace_database(const QString& FileName);
// The same with a fresh copy of the template.
bool new_database();

}  // namespace zv
