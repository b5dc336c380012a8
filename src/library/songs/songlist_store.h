// The songlist store: rows 0..40 of the songlist table (0 the default order, 1..40 the function-key
// lists) read and written as records.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace zv {

class TDMMain;

// One row of the songlist table.
struct TZonvaleSonglist {
  std::int32_t ID = -1;  // -1: no such row
  QString Name;
  QString InternalName;
  bool Melody = false;
  bool StopAfter = false;
  bool Random = false;
  bool Loop = false;
  std::int32_t Count = 0;  // NR_SONGS as stored
};

inline constexpr int SonglistRowCount = 41;

// Indexed by row ID.
using TListSonglists = std::array<TZonvaleSonglist, SonglistRowCount>;

// The row ID of the list a function key opens: Key 1..10 (F1..F10), Modifier 0 none, 1 Shift, 2 Ctrl,
// 3 Shift+Ctrl.
constexpr int SonglistIdForKey(int Key, int Modifier) { return 10 * Modifier + Key; }

// Reads and writes songlist rows through the data module's connection and write transaction.
class TZonvaleSonglists {
public:
  explicit TZonvaleSonglists(TDMMain& dm) : dm_(dm) {}

  // Fills entries 0..40; an entry whose row is missing gets ID -1. False when the table cannot be read
  // (the entries keep what they held).
  bool LoadAll(TListSonglists& Songlists);
  // Saves every entry that names a row; false when one of them could not be saved (the others still are).
  bool SaveAll(const TListSonglists& Songlists);
  // ID -1 when the row is missing or cannot be read.
  TZonvaleSonglist Load(int Id);
  // Writes the name and the four flags of the row the record names, in one transaction; false when there
  // is no such row or the write fails.
  bool Save(const TZonvaleSonglist& Songlist);

  const QString& LastError() const { return lastError_; }

private:
  bool fail(const QString& text);
  TDMMain& dm_;
  QString lastError_;
};

}  // namespace zv
