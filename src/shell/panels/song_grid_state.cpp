/*
 * Maps cells and pointer positions of the song grid to song indexes, and gives a cell its text,
 * colour and sizes. The multi-column layout fills downwards, column after column, so both index
 * functions rest on column x rows + row; if one changed alone, a press would hit another song than
 * the cell shows. The functions draw nothing and change no shared state; they read the open slot,
 * the drag option and the drag's start point.
 */
#include "shell/panels/song_grid_state.h"

#include "library/lists/current_list.h"
#include "playback/state/options.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {

bool CanDragSortSonglist() { return !DISABLE_SONGLIST_DRAGSORT && CurrentSonglist >= 0 && CurrentSonglist < 40; }

int SongIndexOfCell(const TSongGridGeometry& g, int row, int visibleColumn) {
  if (!g.multiColumn) return row;
  // With 10 rows, first column 2, visible column 1 and row 3 this is (2 + 1) x 10 + 3 = 33.
  return (g.firstColumn + visibleColumn) * g.rows + row;
}

int SongIndexAtPoint(const TSongGridGeometry& g, double x, double y, int songCount, bool onMove) {
  int index = 0;
  if (!g.multiColumn) {
    // With rows 30 high and row 12 on top, y = 95 gives 3 + 12 = 15.
    index = std::max(0, int(std::floor(y / g.rowHeight)) + g.topRow);
  } else {
    const int row = std::clamp(int(std::floor(y / g.rowHeight)), 0, std::max(0, g.rows - 1));
    const int width = g.pageColumnWidth > 0 ? int(std::floor(x / g.pageColumnWidth)) : 0;
    // The upper bound is never below firstColumn, as std::clamp requires; a pointer left of the
    // grid lands in the first visible column.
    const int column = std::clamp(g.firstColumn + width, g.firstColumn, std::max(g.firstColumn, g.columnTotal - 1));
    index = column * g.rows + row;
  }
  // A partly filled last column ends here too. With no songs a move still gives 0, so the caller
  // has to check the count.
  if (index >= songCount) return onMove ? std::max(0, songCount - 1) : -1;
  return std::max(0, index);
}

bool DragThresholdPassed(double x, double y) {
  return std::abs(x - GDragStartX) >= 5 || std::abs(y - GDragStartY) >= 5;
}

void MoveSongRecord(TListSongs& songs, int from, int to) {
  const int n = int(songs.size());
  if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  const auto f = songs.begin() + from;
  const auto t = songs.begin() + to;
  // Moving 1 to 3 turns A B C D into A C D B; the other branch, 3 to 1, gives A D B C.
  if (from < to) {
    std::rotate(f, f + 1, t + 1);
  } else {
    std::rotate(t, f, f + 1);
  }
}

QColor SongGridTextColor(const TZonvaleSong& song, bool monochrome, bool highlightOrphans) {
  using M = TZonvaleSongFormatMime;
  QRgb argb = 0xFFF5FFFA;  // NONE: the grid's own text colour (mint cream); black would not read on its cells
  if (monochrome) {
    argb = 0xFFFFFFFF;
  } else {
    switch (song.Mime) {
      case M::MID: case M::KAR: argb = 0xFFFFFFFF; break;
      case M::MP3: case M::WAVE: argb = 0xFFFE6A6A; break;
      case M::CDG: argb = 0xFF1ED0FF; break;
      case M::PDF: argb = 0xFFFFD700; break;
      case M::TXT: argb = 0xFFDEB887; break;
      case M::IMG: argb = 0xFFE9967A; break;
      case M::VID: argb = 0xFF00FF00; break;
      case M::YTB: case M::YTC: argb = 0xFF48D1CC; break;
      case M::ZIP: argb = 0xFF1EB9FF; break;
      case M::ZMT: argb = 0xFFFF4500; break;
      default: break;
    }
  }
  QColor color = QColor::fromRgba(argb);
  // This leans on the order of the enum: a new file kind has to stand before or at VID to be
  // checked.
  const bool fileKind = song.Mime <= M::VID;  // MID .. VID: the kinds that are files of their own
  if (highlightOrphans && fileKind) {
    const QFileInfo file(song.Filename);  // symbolic links followed; a folder is no song file
    if (!file.isFile()) color.setAlpha(color.alpha() / 2);  // dimmed, same colour
  }
  return color;
}

QString SongGridText(const TZonvaleSong& song, bool monochrome) {
  if (!monochrome) return song.Title;
  return song.Title + QLatin1Char('.') + song.Filename.right(3);
}

bool SongListSizeValues(int size, int& rowHeight, int& fontSize, int& gridWidth) {
  static constexpr std::array<std::array<int, 3>, 5> table{{{20, 10, 180}, {30, 12, 220}, {40, 16, 280},
                                                            {60, 20, 330}, {80, 24, 380}}};
  // On false the three outputs keep the values they had.
  if (size < 0 || size > 4) return false;
  rowHeight = table[std::size_t(size)][0];
  fontSize = table[std::size_t(size)][1];
  gridWidth = table[std::size_t(size)][2];
  return true;
}

}  // namespace zv
