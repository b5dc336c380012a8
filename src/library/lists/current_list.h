// The song list open in the main window's grid: which slot, its songs in grid order, how they are read
// (song store, F10 list, YouTube catalogue, a folder), and the grid's saved position.
#pragma once

#include "library/songs/song_record.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zv {

inline constexpr int SlotF10List = 9;

// The open slot: 0..39 the songlists (9 the F10 list), -1 the demo songs, -2 the YouTube catalogue,
// 42 all songs. Callers set it before OPEN_SONGLIST.
inline int CurrentSonglist = 0;
// The slot the previous OPEN_SONGLIST opened (-1 or -255 make the next open read the list again).
inline int LastOpenedSonglist = -1;
// The songs of the open list; entry i is grid position i.
inline TListSongs CurrentListSongs;
// The paths of the last folder scan, of the F10 list or the catalogue titles, for the lists not read
// from the database.
inline QStringList FolderFiles;
// True from OPEN_SONGLIST until HideSongList.
inline bool SongListOpened = false;

// One entry of the YouTube catalogue, filled by the YouTube window.
struct TYtbCatalogEntry {
  QString id, title;
};
inline std::vector<TYtbCatalogEntry> YtbCatalog;

// The grid's position, kept by the main window as the user moves: the saved cell and first visible column
// (handed to BuildPlaylistGrid when the list is drawn again) and, in the multi-column layout, the first
// column on screen.
inline int GridSelColumn = 0;
inline int GridSelRow = 0;
inline int GridSelVisibleColumn = 0;
inline int GridFirstColumn = 0;

// The song kind of a file listed from a folder or the F10 list; NONE: the file is not listed.
TZonvaleSongFormatMime FolderFileKind(const QString& fileName);

// Fills CurrentListSongs for CurrentSonglist; the number of songs, or -1 for an empty F10 list.
int Read_SongListItems(const QString& folder, const QString& filter, bool keepFileList);

// Opens CurrentSonglist in the main window (a filter from the search box; Silent: no import question).
void OPEN_SONGLIST(const QString& filter, bool silent);

// The F10 list entry that position `index` of the open F10 list shows (a search or an unlisted kind
// leaves entries out, so the two count differently); -1 when it is none.
int F10ListIndexOfSong(int index);

// The number of songs of the open list (the grid shows one row more; ShowSongList sets its rows).
int SetSongGridRowCount();

// The flag marks of a slot: " S " stop after, " M " melody off, " R " random, " L " loop; "(!)" for none.
QString SonglistFlagsText(int slot);
void ShowSonglistFlags();

}  // namespace zv
