/*
 * Checks free text against a fixed list of column names and the two sort directions. A match comes
 * back in the list's own upper-case spelling, and an empty string means no match, so callers must
 * test for it.
 */
#include "library/database/songs_columns.h"

namespace zv {

const QStringList& SongsColumnNames() {
  static const QStringList names = {
      "ID",       "ID_SONGLIST", "FILENAME",  "TITLE",    "SINGER",    "AUTHOR",         "MIME",
      "KARAOKE",  "CHORDS",      "TRANSPOSE", "TEMPO_OLD", "TEMPO_NEW", "MASK_CHANNELS", "PATCH",
      "VOLUME",   "BALANCE",     "REVERB",    "CHORUS",   "KEY_SHIFT", "VELOCITY",       "MD5",
      "IS_MIDI",  "IS_VIDEO",    "IS_AUDIO",  "IS_DOCUMENT", "PROG",  "LSB",            "MSB",
      "MEDIA1",   "MEDIA2",      "GENERAL_VOLUME", "START_POS", "END_POS", "EDITED",   "IS_ORPHAN"};
  return names;
}

QString SongsColumnName(const QString& candidate) {
  const QString c = candidate.trimmed();
  // The whole text must match: " title " gives "TITLE", but "TITLE DESC" gives an empty string.
  for (const QString& name : SongsColumnNames())
    if (name.compare(c, Qt::CaseInsensitive) == 0) return name;
  return {};
}

QString SortOrderText(const QString& candidate) {
  const QString c = candidate.trimmed().toUpper();
  return c == u"ASC" || c == u"DESC" ? c : QString();
}

}  // namespace zv
