/*
 * Answers list queries without touching files or widgets: the row count is the size of
 * CurrentListSongs, the other functions return constants or do nothing.
 */
#include "library/current_list.h"

namespace zv {

TZonvaleSongFormatMime FolderFileKind(const QString&) { return TZonvaleSongFormatMime::NONE; }
int Read_SongListItems(const QString&, const QString&, bool) { return 0; }
void OPEN_SONGLIST(const QString&, bool) {}
int SetSongGridRowCount() { return int(CurrentListSongs.size()); }
QString SonglistFlagsText(int) { return QStringLiteral("(!)"); }
void ShowSonglistFlags() {}
void ShowLettersPanel() {}

}  // namespace zv
