/*
 * Overlays a next-song record with the values stored in its database row, keeping its other
 * fields, such as the filename.
 */
#include "library/lists/song_info.h"

#include "library/songs/song_store.h"

namespace zv {

MEDIA_FILE GetSongInfo(const MEDIA_FILE& song) {
  if (!SongStore || song.id <= 0) return song;
  const TZonvaleSong row = SongStore->LoadSong(song.id);
  // A default record has ID -1, which cannot equal the positive id asked for.
  if (row.ID != song.id) return song;
  MEDIA_FILE info = song;
  info.OvTone = row.Transpose;
  info.OvTempo = row.TempoNew;
  info.OrigTempo = row.TempoOld;
  info.title = row.Title;
  info.singer = row.Singer;
  info.author = row.Author;
  return info;
}

}  // namespace zv
