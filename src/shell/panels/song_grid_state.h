// The song grid's own state (the page columns, the drag and pick of a song) and the rules that need no
// widget: which song a cell or a pointer position shows, a song moved to another place, a cell's colour.
// GUI thread.
#pragma once

#include "library/songs/song_record.h"

#include <QColor>

namespace zv {

inline int GridColumnTotal = 0;      // page columns the list needs (multi-column layout)
inline bool GridSelectLock = false;  // the wheel moves the cursor: selections are not recorded meanwhile
inline int GDragIndex = -1;          // where a drag started, or the picked song
inline int GDropIndex = -1;          // under the pointer during a drag, or the release target
inline bool GPicking = false;        // a song is picked and waits for Release
inline bool GDragging = false;       // the pointer moved far enough for a drag
inline double GDragStartX = 0, GDragStartY = 0;

// The grid's look, set by the song-list size preset.
inline int GridFontSize = 16;
inline int SongGridWidth = 280;

// Dragging is allowed in the forty songlist slots unless the option turns it off.
bool CanDragSortSonglist();

// What the pointer maths needs of the grid.
struct TSongGridGeometry {
  bool multiColumn = false;
  int rows = 0;                // SONGLIST_ROWS (multi-column layout)
  double rowHeight = 30;
  double pageColumnWidth = 0;  // multi-column layout
  int topRow = 0;              // first row shown (single-column layout)
  int firstColumn = 0;         // GridFirstColumn
  int columnTotal = 0;         // GridColumnTotal
};

// The song index of a cell: its row, or (first column + visible column) x rows + row.
int SongIndexOfCell(const TSongGridGeometry& g, int row, int visibleColumn);
// The song under the pointer at (x, y) of the grid. On a press a place beyond the songs gives -1; during
// a move it gives the last song (and never less than 0).
int SongIndexAtPoint(const TSongGridGeometry& g, double x, double y, int songCount, bool onMove);
// A drag starts once the pointer is 5 away from the press in either direction.
bool DragThresholdPassed(double x, double y);

// The song at From goes to To; those between move one place towards From.
void MoveSongRecord(TListSongs& songs, int from, int to);

// The text colour of a song's cell by its kind; dimmed (half opacity) for a missing file when asked.
QColor SongGridTextColor(const TZonvaleSong& song, bool monochrome, bool highlightOrphans);
// "Title", or "Title.ext" (the file's last three characters) when all titles are white.
QString SongGridText(const TZonvaleSong& song, bool monochrome);

// Row height, font size and single-column width for SONGLIST_SIZE 0..4 (false for another value).
bool SongListSizeValues(int size, int& rowHeight, int& fontSize, int& gridWidth);

}  // namespace zv
