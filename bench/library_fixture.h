// A song database of 100,000 songs spread over the forty lists, with paths and titles of a realistic
// length, for the library benchmarks.
#pragma once

#include "library/database/database_template.h"
#include "platform/db/database.h"

#include <QDir>
#include <QString>

namespace zv::bench {

// Makes the template "Folder/ZONVALE.ZVMDB" and the live "Folder/Database/ZONVALE.ZVMDB" with the songs.
inline bool makeSongLibrary(const QString& folder, QString& templatePath, QString& livePath) {
  templatePath = folder + "/ZONVALE.ZVMDB";
  livePath = folder + "/Database/ZONVALE.ZVMDB";
  QDir().mkpath(folder + "/Database");
  if (!MakeTemplateDatabase(templatePath) || !MakeTemplateDatabase(livePath)) return false;
  db::Database db;
  if (!db.open(livePath)) return false;
  db::TransactionGuard tr(db);
  const int n = db.exec(
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000) "
      "INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, CHORDS, PROG, "
      "START_POS, END_POS, EDITED, MD5) "
      "SELECT I, (I % 40) + 1, '/home/singer/Documents/Zonvale/list' || ((I % 40) + 1) || '/Song number ' || I || "
      "'.kar', 'Song number ' || I, 'Singer ' || (I % 997), 'Author ' || (I % 503), 'KAR', 'Y', 'N', I * 10, 0, 0, "
      "'N', '00000000000000000000000000000000' FROM N");
  return n == 100000 && tr.commit();
}

}  // namespace zv::bench
