/*
 * Stores the order shown in the grid as PROG numbers and switches a songlist to sort by them.
 * Slots count from 0 and database list ids from 1, hence each + 1. The move must already be made
 * in CurrentListSongs before SaveSongOrder reads it.
 */
#include "library/lists/save_song_order.h"

#include "library/database/data_module.h"
#include "library/lists/current_list.h"
#include "library/lists/song_order.h"
#include "library/songs/song_store.h"
#include "platform/db/cursor.h"
#include "playback/messages/log.h"

#include <utility>

namespace zv {

namespace {

bool isOrderableSlot(int slot) { return slot >= 0 && slot < 40 && slot != SlotF10List; }

bool databaseOpen() { return DMMain && DMMain->Connected(); }

}  // namespace

// The two rows serve only the log line; the plan is built from the whole list.
bool SaveSongOrder(int Slot, int FromRow, int ToRow) {
  if (!SongStore || Slot < 0 || Slot >= 40) return false;
  LogTag(QStringLiteral("SaveSongOrder"), QStringLiteral("%1: %2 -> %3").arg(Slot).arg(FromRow).arg(ToRow));
  QList<TSongOrderEntry> grid;
  grid.reserve(qsizetype(CurrentListSongs.size()));
  for (const TZonvaleSong& s : std::as_const(CurrentListSongs)) grid.append({s.ID, s.SonglistId});
  const TSongOrderPlan plan = PlanSongOrder(grid, Slot);
  // No song in the grid belongs to this list: nothing to write, which counts as success.
  if (plan.RangeIds.isEmpty()) return true;
  return SongStore->SaveOrder(Slot + 1, plan.RangeIds, plan.RangeProgs, plan.FullIds);
}

// False also covers a closed database and a failed query, so it does not prove that the list is in
// PROG order.
bool SonglistNeedsCustomOrder(int SongListIdx) {
  if (!isOrderableSlot(SongListIdx) || !databaseOpen()) return false;
  db::Cursor c = DMMain->DB.query(QStringLiteral("SELECT SORT_FIELD_1, SORT_ORDER_1 FROM SONGLISTS WHERE ID = ?"),
                                  {SongListIdx + 1});
  if (!c.ok() || !c.next()) return false;
  const QString field = c.value(0).toString().trimmed().toUpper();
  const QString order = c.value(1).toString().trimmed().toUpper();
  // TITLE ASC and PROG DESC both give true, as does an empty sort field.
  return !(field == QLatin1String("PROG") && order == QLatin1String("ASC"));
}

bool SetSonglistCustomOrder(int SongListIdx) {
  if (!isOrderableSlot(SongListIdx) || !databaseOpen()) return false;
  const int n = DMMain->DB.exec(QStringLiteral("UPDATE SONGLISTS SET SORT_FIELD_1 = 'PROG', SORT_ORDER_1 = 'ASC', "
                                               "SORT_FIELD_2 = '', SORT_ORDER_2 = '', SORT_FIELD_3 = '', "
                                               "SORT_ORDER_3 = '' WHERE ID = ?"),
                                {SongListIdx + 1});
  if (n < 0) LogTag(QStringLiteral("SetSonglistCustomOrder"), DMMain->DB.lastError());
  // Success is exactly one row changed; 0 means no songlist has this id, and only a negative
  // result is logged.
  return n == 1;
}

}  // namespace zv
