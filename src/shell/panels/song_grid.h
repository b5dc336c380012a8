// The main window's song grid: cells painted from the open list's songs, in one column or in pages of
// columns; a double click plays a song, a long tap books it as next; drag, pick and release and the move
// buttons reorder the list, and every move is saved at once (database order or the F10 list file).
#pragma once

namespace zv {

class TwMainW;
struct TSongGridGeometry;
struct TSongListView;

// Binds the grid's painting, pointer, wheel, popup and double click, and the move buttons.
void ConnectSongGrid(TwMainW& window);

// Docks the song list for the layout: at the bottom in pages of columns, else at the left.
void SetSongListPosition(TwMainW& window);
// The grid's columns for the layout, with the saved cell selected again.
void BuildPlaylistGrid(TwMainW& window, int selColumn, int selRow, int selVisibleColumn);
// The shown grid laid out again for changed layout options, its selected song kept.
void RelayoutSongGrid(TwMainW& window);
// Row height, GridFontSize and SongGridWidth by SONGLIST_SIZE.
void ApplySongListSize(TwMainW& window);
// Shows the open list as the current-list routines describe it.
void ShowSongListView(TwMainW& window, const TSongListView& view);

TSongGridGeometry SongGridGeometry(TwMainW& window);
// Records the grid's current cell as the saved position (unless the wheel is moving it).
void UpdateSlistOld(TwMainW& window);

// The one routine that moves a song: the open list, the F10 file or the database order, the selection.
// A list shown through a search filter is not reordered (a toast says why): hidden songs would lose
// their places.
void PerformSonglistMove(TwMainW& window, int fromIndex, int toIndex);
// A move the user asked for: a list that is not in its custom order asks first. `done` runs after the
// move or the refusal, also when the answer comes later.
void RequestSonglistMove(TwMainW& window, int fromIndex, int toIndex, void (*done)(TwMainW&) = nullptr);

void StringGrid1CellDblClick(TwMainW& window);
void StringGrid1LongTap(TwMainW& window);
void ButtonMoveUpClick(TwMainW& window);
void ButtonMoveDownClick(TwMainW& window);
void PopupMenuSongListPopup(TwMainW& window);
void MenuPickClick(TwMainW& window);
void MenuReleaseClick(TwMainW& window);
// No drag and no pick under way, the ghost gone, the default cursor.
void ResetSongGridDrag(TwMainW& window);

}  // namespace zv
