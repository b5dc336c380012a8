// Files that sit beside a song and share its name: the timed-lines file ("lrc") and CD+G graphics ("cdg").
#pragma once

#include <QString>

namespace zv {

// The song's path with its extension replaced by `extension` ("song.mp3" -> "song.lrc"); a path without
// an extension gets one. Extensions of any length are replaced whole ("song.wave" -> "song.lrc").
QString SongSidePath(const QString& songPath, const QString& extension);

// The existing side file of the song with `extension` in any case ("SONG.MP3" finds "SONG.CDG" and
// "SONG.Cdg"; the name itself must match exactly): the spelling of SongSidePath first, then the
// extension in upper case, then any other; empty when there is none.
QString FindSongSideFile(const QString& songPath, const QString& extension);

}  // namespace zv
