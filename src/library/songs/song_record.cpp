#include "library/songs/song_record.h"

namespace zv {

const QStringList& SongMimeTexts() {
  static const QStringList texts = {"MID", "KAR", "MP3", "WAV", "CDG", "PDF", "TXT",
                                    "IMG", "VID", "YTB", "YTC", "ZIP", "ZMT", ""};
  return texts;
}

QString SongMimeText(TZonvaleSongFormatMime mime) {
  const int i = static_cast<int>(mime);
  return i < SongMimeTexts().size() ? SongMimeTexts()[i] : QString();
}

// The prefix look-up of FindPrefixIndex without its copies: every list load reads one kind per song.
TZonvaleSongFormatMime SongMimeFromText(const QString& text) {
  const QStringView prefix = QStringView(text).left(3);
  const QStringList& texts = SongMimeTexts();
  for (int i = 0; i < texts.size(); ++i) {
    const QString& entry = texts[i];  // upper case already
    if (entry.size() != prefix.size()) continue;
    bool same = true;
    for (qsizetype j = 0; j < prefix.size() && same; ++j) {
      const char16_t c = prefix[j].unicode();
      same = (c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) == entry[j].unicode();
    }
    if (same) return static_cast<TZonvaleSongFormatMime>(i);
  }
  return kInvalidSongMime;
}

}  // namespace zv
