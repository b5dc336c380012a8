/*
 * Turns rows of the songlist table into records and back over the data module's connection.
 * LoadAll and Load share one column list and one row reader. Failures go through fail, which logs
 * the text and keeps it for LastError; a later success does not clear it, so LastError speaks for
 * a single call only on a fresh store.
 */
#include "library/songs/songlist_store.h"

#include "library/database/data_module.h"
#include "library/windows/interface_utils.h"
#include "platform/db/cursor.h"
#include "playback/messages/log.h"

namespace zv {

namespace {

// fromRow reads these columns by position, so a change of order here must be made there too.
const QString kSelect = QStringLiteral(
    "SELECT ID, NAME, INTERNAL_NAME, MELODY, STOP_AFTER, RANDOM, LOOP, NR_SONGS FROM SONGLISTS");

TZonvaleSonglist fromRow(const db::Cursor& c) {
  TZonvaleSonglist l;
  l.ID = c.value(0).toInt();
  l.Name = c.value(1).toString();
  l.InternalName = c.value(2).toString();
  l.Melody = YNToBool(c.value(3).toString());
  l.StopAfter = YNToBool(c.value(4).toString());
  l.Random = YNToBool(c.value(5).toString());
  l.Loop = YNToBool(c.value(6).toString());
  l.Count = c.value(7).toInt();
  return l;
}

}  // namespace

bool TZonvaleSonglists::fail(const QString& text) {
  lastError_ = text;
  LogTag(QStringLiteral("Songlist store"), text);
  return false;
}

bool TZonvaleSonglists::LoadAll(TListSonglists& Songlists) {
  // The range keeps each ID a valid index: with 41 entries the last one asked for is 40.
  db::Cursor c = dm_.DB.query(kSelect + QStringLiteral(" WHERE ID BETWEEN 0 AND ?"), {SonglistRowCount - 1});
  if (!c.ok()) return fail(QStringLiteral("Cannot read the songlists: ") + c.error());
  TListSonglists read;
  while (c.next()) {
    const TZonvaleSonglist l = fromRow(c);
    read[l.ID] = l;
  }
  Songlists = read;
  return true;
}

TZonvaleSonglist TZonvaleSonglists::Load(int Id) {
  db::Cursor c = dm_.DB.query(kSelect + QStringLiteral(" WHERE ID = ?"), {Id});
  if (!c.ok()) fail(QStringLiteral("Cannot read songlist %1: %2").arg(Id).arg(c.error()));
  return c.next() ? fromRow(c) : TZonvaleSonglist{};
}

bool TZonvaleSonglists::Save(const TZonvaleSonglist& Songlist) {
  db::TransactionGuard tr(dm_.DB);
  const QString what = QStringLiteral("Cannot save songlist %1: ").arg(Songlist.ID);
  if (!tr.started()) return fail(what + dm_.DB.lastError());
  const int n = dm_.DB.exec(
      QStringLiteral("UPDATE SONGLISTS SET NAME = ?, MELODY = ?, STOP_AFTER = ?, RANDOM = ?, LOOP = ? WHERE ID = ?"),
      {Songlist.Name, BoolToYN(Songlist.Melody), BoolToYN(Songlist.StopAfter), BoolToYN(Songlist.Random),
       BoolToYN(Songlist.Loop), Songlist.ID});
  if (n < 0) return fail(what + dm_.DB.lastError());
  // The statement ran but matched no row, which is told apart from the negative result of a failed
  // one.
  if (n == 0) return fail(what + QStringLiteral("there is no such songlist"));
  if (!tr.commit()) return fail(what + dm_.DB.lastError());
  return true;
}

bool TZonvaleSonglists::SaveAll(const TListSonglists& Songlists) {
  bool ok = true;
  // Each row has its own transaction, so a failed one undoes none of those saved before it.
  for (const TZonvaleSonglist& l : Songlists)
    if (l.ID >= 0 && !Save(l)) ok = false;
  return ok;
}

}  // namespace zv
