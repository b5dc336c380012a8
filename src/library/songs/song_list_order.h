// The order a song list is loaded in: the ORDER BY text from a songlist's stored sort fields, and the
// move of titles that begin with punctuation to the front.
#pragma once

#include "library/songs/song_record.h"

#include <QString>
#include <array>

namespace zv {

// The three sort fields and orders of one SONGLISTS row, as stored.
struct TSonglistSort {
  std::array<QString, 3> Fields;
  std::array<QString, 3> Orders;
};

// "UPPER(TITLE) ASC, ID DESC" from the fields that name a column of the song table; a field that names
// none is left out, an order other than ASC or DESC reads as ASC. Empty when no field is usable. Stored
// texts never reach the SQL as they stand.
QString SongOrderByText(const TSonglistSort& sort);

// Precedence of a title's first character (' - space # & ( . [ ^ _ + <, 0..11); -1 for any other.
int SpecialCharRank(const QString& title);

// The songs whose titles have a precedence come first, by precedence; the others follow in list order.
void FixSpecialCharOrder(TListSongs& songs);

}  // namespace zv
