// Replacing the song table with a library interchange file ("ZonvaleGold_DB.dbex", 22 "|"-separated
// fields, Windows-1252): the deletion, the counter reset and the import are one transaction, run in
// slices so that the window that drives it stays responsive. Nothing changes unless the whole file imports.
#pragma once

#include "library/songs/song_record.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zv {

class TDMMain;
class TZonvaleSongs;

inline const QString DbexFileName = QStringLiteral("ZonvaleGold_DB.dbex");

// One line read into a song. False with Error for a line that cannot be read (fewer than 18 fields, a
// number field that is no number, a path that would leave the base folder); Skip for a kind NONE.
bool ReadDbexLine(const QString& line, const QString& basePath, TZonvaleSong& song, bool& skip, QString& error);

class TDbexImport {
public:
  TDbexImport(TDMMain& dm, QString filePath, QString basePath);
  ~TDbexImport();  // an unfinished import is rolled back

  // Reads the file and opens the transaction that deletes every song and resets GEN_SONGS. False (Error).
  bool Start();
  // Imports lines for about budgetMs; true while lines remain. A bad line ends the import (Failed).
  bool Step(int budgetMs);
  // Commits; false (Error) rolls back. The caller reloads what shows the songs.
  bool Finish();
  void Abort();

  int LinesDone() const { return next_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  bool Failed() const { return failed_; }
  const QString& Error() const { return error_; }

private:
  bool fail(const QString& text);
  bool dropIndexes();
  TDMMain& dm_;
  QString filePath_;
  QString basePath_;
  QStringList lines_;
  QStringList indexSql_;  // the song table's indexes, made again before the commit
  int next_ = 0;
  bool failed_ = false;
  QString error_;
  std::unique_ptr<TZonvaleSongs> store_;
};

}  // namespace zv
