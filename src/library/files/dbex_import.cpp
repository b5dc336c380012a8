#include "library/files/dbex_import.h"

#include "library/database/data_module.h"
#include "library/songs/song_store.h"
#include "platform/db/cursor.h"
#include "playback/messages/log.h"
#include "playback/start/song_format.h"
#include "playback/text/code_page.h"

#include <QElapsedTimer>
#include <QFile>

namespace zv {

namespace {

bool toInt(const QString& text, std::int32_t& out) {
  bool ok = false;
  out = text.trimmed().toInt(&ok);
  return ok;
}

// basePath + "/" + the field with "\" as "/"; empty when the field would leave the base folder.
QString underBase(const QString& basePath, QString field) {
  field.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (field.startsWith(QLatin1Char('/')) || (field.size() > 1 && field[1] == QLatin1Char(':'))) return {};
  for (const QString& part : field.split(QLatin1Char('/')))
    if (part == u"..") return {};
  return basePath + QLatin1Char('/') + field;
}

}  // namespace

bool ReadDbexLine(const QString& rawLine, const QString& basePath, TZonvaleSong& song, bool& skip, QString& error) {
  skip = false;
  QString line = rawLine;
  line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  QStringList f;
  SplitDelimited(QLatin1Char('|'), line, f);
  if (f.size() < 18) {
    error = QStringLiteral("%1 fields, at least 18 expected").arg(f.size());
    return false;
  }
  song = TZonvaleSong{};
  if (!toInt(f[0], song.SonglistId)) return (error = QStringLiteral("songlist is no number")), false;
  song.Title = f[1];
  song.Singer = f[2];
  song.Author = f[3];
  song.Filename = underBase(basePath, f[4]);
  if (song.Filename.isEmpty()) return (error = QStringLiteral("file path leaves the base folder: ") + f[4]), false;
  song.Karaoke = f[5] == u"Y";
  song.Mime = GetFileFormatMime(f[4], f[6]);
  if (!toInt(f[7], song.TempoOld) || !toInt(f[8], song.TempoNew) || !toInt(f[9], song.Transpose) ||
      !toInt(f[10], song.GeneralVolume))
    return (error = QStringLiteral("tempo, transposition or volume is no number")), false;
  song.Volume = f[11];
  song.Balance = f[12];
  song.Reverb = f[13];
  song.Chorus = f[14];
  song.Patch = f[15];
  song.MSB = f[16];
  song.LSB = f[17];
  if (f.size() >= 19 && !f[18].isEmpty()) {
    song.Media1 = underBase(basePath, f[18]);
    if (song.Media1.isEmpty()) return (error = QStringLiteral("media path leaves the base folder: ") + f[18]), false;
  }
  if (f.size() >= 20 && !toInt(f[19], song.StartPos)) song.StartPos = 0;
  if (f.size() >= 21 && !toInt(f[20], song.EndPos)) song.EndPos = 0;
  if (f.size() >= 22) song.MaskChannels = f[21];
  skip = song.Mime == TZonvaleSongFormatMime::NONE;
  return true;
}

TDbexImport::TDbexImport(TDMMain& dm, QString filePath, QString basePath)
    : dm_(dm), filePath_(std::move(filePath)), basePath_(std::move(basePath)) {}

TDbexImport::~TDbexImport() { Abort(); }

bool TDbexImport::fail(const QString& text) {
  error_ = text;
  failed_ = true;
  return false;
}

bool TDbexImport::Start() {
  QFile file(filePath_);
  if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("Cannot read ") + filePath_ + QStringLiteral(": ") + file.errorString());
  const QByteArray bytes = file.readAll();
  lines_ = FromCodePageBytes(bytes).split(QLatin1Char('\n'));
  // The last line break ends the last line; it starts no line of its own.
  if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
  if (lines_.isEmpty()) return fail(QStringLiteral("The file holds no song: ") + filePath_);
  store_ = std::make_unique<TZonvaleSongs>(dm_);
  if (store_->StartImport(false) < 0) return fail(store_->LastError());
  // Inside the import's transaction: the old songs go only when the import commits.
  if (dm_.DB.exec(QStringLiteral("DELETE FROM SONGS")) < 0 || !dm_.ResetSongIds() || !dropIndexes()) {
    const QString why = dm_.DB.lastError();
    store_->AbortImport();
    return fail(QStringLiteral("Cannot empty the song table: ") + why);
  }
  return true;
}

// The song table's indexes are made again once, from the sorted rows, when every line is in: kept
// during the import, each row's entries would land at random places of two large trees. The drop is
// part of the import's transaction, so a rollback brings them back.
bool TDbexImport::dropIndexes() {
  indexSql_.clear();
  db::Cursor c = dm_.DB.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                             "upper(tbl_name) = 'SONGS' AND sql IS NOT NULL"));
  if (!c.ok()) return false;
  QStringList names;
  while (c.next()) {
    names << c.value(0).toString();
    indexSql_ << c.value(1).toString();
  }
  for (QString name : names)
    if (dm_.DB.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name.replace(u'"', QStringLiteral("\"\"")))) < 0)
      return false;
  return true;
}

bool TDbexImport::Step(int budgetMs) {
  if (failed_ || !store_ || !store_->Importing()) return false;
  QElapsedTimer t;
  t.start();
  while (next_ < LineCount()) {
    TZonvaleSong song;
    bool skip = false;
    QString why;
    if (!ReadDbexLine(lines_[next_], basePath_, song, skip, why)) {
      LogMsg(QStringLiteral("ImportDbEx: line %1: %2").arg(next_ + 1).arg(why));
      Abort();
      return fail(QStringLiteral("Line %1: %2").arg(next_ + 1).arg(why));
    }
    if (!skip && !store_->ImportSong(song)) {
      const QString e = store_->LastError();
      Abort();
      return fail(QStringLiteral("Line %1: %2").arg(next_ + 1).arg(e));
    }
    ++next_;
    if (t.elapsed() >= budgetMs) break;
  }
  return next_ < LineCount();
}

bool TDbexImport::Finish() {
  if (failed_ || !store_) return false;
  for (const QString& sql : indexSql_) {
    if (dm_.DB.exec(sql) < 0) {
      const QString e = dm_.DB.lastError();
      Abort();
      return fail(QStringLiteral("Cannot index the imported songs: ") + e);
    }
  }
  // The store is freed right after and the window re-reads its rows itself: its caches and the grid
  // refresh would be read only to be thrown away.
  if (!store_->EndImport(false, true)) {
    const QString e = store_->LastError();
    store_.reset();
    return fail(e);
  }
  store_.reset();
  return true;
}

void TDbexImport::Abort() {
  if (store_) store_->AbortImport();
  store_.reset();
}

}  // namespace zv
