/*
 * Builds the ORDER BY text from up to three sort fields, and rearranges rows already read so that
 * titles starting with certain characters come first.
 */
#include "library/songs/song_list_order.h"

#include "library/database/songs_columns.h"

#include <algorithm>

namespace zv {

namespace {

// Text columns are compared in upper case, so that "abba" and "ABBA" sort together.
QString sortTerm(const QString& column) {
  static const QStringList textColumns = {"TITLE", "SINGER", "AUTHOR", "FILENAME", "MIME"};
  return textColumns.contains(column) ? QStringLiteral("UPPER(%1)").arg(column) : column;
}

}  // namespace

QString SongOrderByText(const TSonglistSort& sort) {
  QStringList terms;
  for (int n = 0; n < 3; ++n) {
    const QString column = SongsColumnName(sort.Fields[n]);
    // An unset field is skipped and later ones still count; with none set the result is empty.
    if (column.isEmpty()) continue;
    QString order = SortOrderText(sort.Orders[n]);
    if (order.isEmpty()) order = QStringLiteral("ASC");
    terms << sortTerm(column) + u' ' + order;
  }
  return terms.join(QStringLiteral(", "));
}

// The rank is the position in the text: apostrophe 0, hyphen 1, space 2; other characters and
// empty titles give -1.
int SpecialCharRank(const QString& title) {
  static const QString ranked = QStringLiteral("'- #&(.[^_+<");
  return title.isEmpty() ? -1 : int(ranked.indexOf(title[0]));
}

void FixSpecialCharOrder(TListSongs& songs) {
  const auto ranked = [](const TZonvaleSong& s) { return SpecialCharRank(s.Title) >= 0; };
  if (std::none_of(songs.begin(), songs.end(), ranked)) return;
  auto firstPlain = std::stable_partition(songs.begin(), songs.end(), ranked);
  // Both steps are stable, so titles of equal rank keep the order they were read in.
  std::stable_sort(songs.begin(), firstPlain, [](const TZonvaleSong& a, const TZonvaleSong& b) {
    return SpecialCharRank(a.Title) < SpecialCharRank(b.Title);
  });
}

}  // namespace zv
