/*
 * Gives fixed answers to the selection calls: no media kind, a default song record, "STOP", index
 * -1, path "-1", and no action for the rest.
 */
#include "library/song_selection.h"

namespace zv {

TMediaFileType GetMediaFileType(const QString&) { return mftnone; }
TZonvaleSong GetSongInfo(int) { return {}; }
QString SelectSong(int, const QString&) { return QStringLiteral("STOP"); }
void ShowNextSong() {}
int GetCurrentSongIndex() { return -1; }
void MoveGridSelection(int, bool) {}
QString GetSongPath(int) { return QStringLiteral("-1"); }
void HideSongList() {}

}  // namespace zv
