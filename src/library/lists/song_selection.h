// The next song: chosen from the open list after each song start (in order, at random, or none), or given
// by position or path; the grid position of the selection; the player's kind of a file.
#pragma once

#include "library/songs/song_record.h"
#include "playback/state/player_state.h"

#include <QString>

namespace zv {

// The player's kind of a file, by its upper-cased last three characters ("JPEG" the last four).
TMediaFileType GetMediaFileType(const QString& fileName);

// Makes the song at Index of CurrentListSongs, or the file Path when Index is no position, the next song.
// Returns the title shown, or "STOP" when there is neither (the list then has no next song).
QString SelectSong(int index, const QString& path);
inline QString SelectSongByIndex(int index) { return SelectSong(index, {}); }

// After a song started: the next song in order, at random or none ("STOP"), and the grid follows it.
void ShowNextSong();

// The list position of the grid's selected cell; -1 when nothing is selected.
int GetCurrentSongIndex();
// Selects grid position `index` (multi-column: pages the view so that its column is on screen).
void MoveGridSelection(int index, bool repaint);

// The file of the song at Index, "-1" when Index is no position.
QString GetSongPath(int index);

// Hides the song list while a song is shown (nothing in hosted mode).
void HideSongList();

}  // namespace zv
