#include "library/songs/grid_rows.h"

#include "library/songs/song_list_order.h"
#include "library/windows/interface_utils.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/native_statement.h"
#include "playback/messages/log.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <thread>

namespace zv {

namespace {

// The ten fields the song grid shows, the only ones a cache holds.
const QString kGridColumns =
    QStringLiteral("ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, KARAOKE, CHORDS, EDITED, MIME");

// A grid row's fields from Qt's cursor or from SQLite's own statement, which reads them without a QVariant
// or a copy of its own between.
qint64 intAt(const db::Cursor& c, int i) { return c.value(i).toLongLong(); }
QString textAt(const db::Cursor& c, int i) { return c.value(i).toString(); }
bool yesAt(const db::Cursor& c, int i) { return YNToBool(c.value(i).toString()); }
qint64 intAt(const db::NativeStatement& c, int i) { return c.integer(i); }
QString textAt(const db::NativeStatement& c, int i) { return c.text(i); }
bool yesAt(const db::NativeStatement& c, int i) {
  // As YNToBool reads the text: "Y" once the characters below 33 at either end are left out.
  QByteArrayView v = c.bytes(i);
  while (!v.isEmpty() && uchar(v.front()) < 33) v = v.sliced(1);
  while (!v.isEmpty() && uchar(v.back()) < 33) v.chop(1);
  return v == "Y";
}

template <class Row>
void readGridRow(const Row& c, TZonvaleSong& s) {
  s.ID = int(intAt(c, 0));
  s.SonglistId = int(intAt(c, 1));
  s.Filename = textAt(c, 2);
  s.Title = textAt(c, 3);
  s.Singer = textAt(c, 4);
  s.Author = textAt(c, 5);
  s.Karaoke = yesAt(c, 6);
  s.Chords = yesAt(c, 7);
  s.Edited = yesAt(c, 8);
  s.Mime = SongMimeFromText(textAt(c, 9));
}

bool readRows(db::Database& db, int list, const QString& order, TListSongs& songs, QString& error) {
  const QString sql = list == 0 ? QStringLiteral("SELECT %1 FROM SONGS ORDER BY %2").arg(kGridColumns, order)
                                : QStringLiteral("SELECT %1 FROM SONGS WHERE ID_SONGLIST = ? ORDER BY ID_SONGLIST, %2")
                                      .arg(kGridColumns, order);
  // Read on SQLite's own handle where the driver gives it: Qt's result keeps a copy of every value first,
  // most of a big list's reload at the end of an import.
  if (db::NativeStatement native; native.prepare(db, sql)) {
    if (list != 0) native.bindInt(0, list);
    while (native.next()) readGridRow(native, songs.emplace_back());
    error = native.error();
    return error.isEmpty();
  }
  db::Cursor c = list == 0 ? db.query(sql) : db.query(sql, {list});
  if (!c.ok()) {
    error = c.error();
    return false;
  }
  while (c.next()) readGridRow(c, songs.emplace_back());
  return true;
}

}  // namespace

bool ReadGridRows(db::Database& db, int list, const QString& order, TListSongs& out, QString& error) {
  bool ok = false;
  const QVariant count =
      list == 0 ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM SONGS"), {}, &ok)
                : db.scalar(QStringLiteral("SELECT COUNT(*) FROM SONGS WHERE ID_SONGLIST = ?"), {list}, &ok);
  if (ok) out.reserve(count.toULongLong());
  if (!readRows(db, list, order, out, error)) return false;
  FixSpecialCharOrder(out);
  return true;
}

std::optional<TListSongs> ReadAllSongsWhileEventsRun(const QString& path, const QString& order) {
  std::optional<TListSongs> result;
  std::atomic<bool> done{false};
  QEventLoop loop;
  // The loop looks at the flag: no call crosses from the reader's thread into Qt's.
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done) loop.quit();
  });
  std::thread reader([&] {
    {
      // A connection of this thread's own: Qt SQL connections belong to the thread that opened them.
      db::Database db;
      QString error;
      TListSongs rows;
      if (!db.open(path)) {
        error = db.lastError();
      } else {
        db.exec(QStringLiteral("PRAGMA query_only = 1"));
        if (ReadGridRows(db, 0, order, rows, error)) result = std::move(rows);
      }
      if (!result) LogTag(QStringLiteral("Song store"), QStringLiteral("Cannot read the songs aside: ") + error);
    }
    done = true;
  });
  poll.start();
  loop.exec();  // answers the events waiting, then the window's until the read is over
  reader.join();  // also when the program's end left the loop early: the read ends by itself
  return result;
}

}  // namespace zv
