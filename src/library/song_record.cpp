/*
 * Converts song kinds to and from their stored texts through one table, where a text's position is
 * the kind's enum value, so the two orders must match.
 */
#include "library/song_record.h"

#include "library/interface_utils.h"

namespace zv {

const QStringList& SongMimeTexts() {
  static const QStringList texts = {"MID", "KAR", "MP3", "WAV", "CDG", "PDF", "TXT",
                                    "IMG", "VID", "YTB", "YTC", "ZIP", "ZMT", ""};
  return texts;
}

// kInvalidSongMime (255) lies past the table's end and gives a null string.
QString SongMimeText(TZonvaleSongFormatMime mime) {
  const int i = static_cast<int>(mime);
  return i < SongMimeTexts().size() ? SongMimeTexts()[i] : QString();
}

TZonvaleSongFormatMime SongMimeFromText(const QString& text) {
  const int i = FindPrefixIndex(text, SongMimeTexts());
  return i < 0 ? kInvalidSongMime : static_cast<TZonvaleSongFormatMime>(i);
}

}  // namespace zv
