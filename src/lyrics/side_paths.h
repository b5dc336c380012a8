// Files that sit beside a song and share its name: the timed-lines file ("lrc") and CD+G graphics ("cdg").
#pragma once

#include <QString>

namespace zv {

// The song's path with its extension replaced by `extension` ("song.mp3" -> "song.lrc"); a path without
// an extension gets one. Extensions of any length are replaced whole ("song.wave" -> "song.lrc").
QString SongSidePath(const QString& songPath, const QString& extension);

}  // namespace zv
