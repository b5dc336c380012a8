/*
 * Two independent switches map a song's kind to a caption colour and to a fixed English word; only
 * the audio colour also depends on the file name and a side-file lookup.
 */
#include "playback/start/song_type_labels.h"

#include "playback/start/side_paths.h"

namespace zv {

QColor SongTypeColor(const MEDIA_FILE& song) {
  // Grey stays for a kind without a case below.
  QRgb argb = 0xFFA9A9A9;
  switch (song.tipo) {
    case mftMidi: argb = 0xFFFFFFFF; break;
    case mftAudio:
      // Compares just the last three characters, without the dot, so "a.Zip" matches and skips the
      // side-file lookup.
      if (song.filename.right(3).compare(QStringLiteral("ZIP"), Qt::CaseInsensitive) == 0) {
        argb = 0xFF1EB9FF;
      } else {
        // An empty result means no cdg file was found, which gives the plain audio red.
        argb = FindSongSideFile(song.filename, QStringLiteral("cdg")).isEmpty() ? 0xFFFE6A6A : 0xFF1ED0FF;
      }
      break;
    case mftPdf: argb = 0xFFFFD700; break;
    case mftTxt: argb = 0xFFDEB887; break;
    case mftImg: argb = 0xFFE9967A; break;
    case mftVideo: argb = 0xFF00FF00; break;
    case mftYTB: case mftYTBS: case mftYTBC: argb = 0xFF48D1CC; break;
    case mftZMT: argb = 0xFFFF4500; break;
    default: break;
  }
  return QColor::fromRgba(argb);
}

QString SongTypeName(TMediaFileType kind) {
  switch (kind) {
    case mftMidi: return QStringLiteral("Midi");
    case mftAudio: return QStringLiteral("Audio");
    case mftPdf: return QStringLiteral("Pdf");
    case mftTxt: return QStringLiteral("Text");
    case mftImg: return QStringLiteral("Image");
    case mftVideo: return QStringLiteral("Video");
    case mftYTB: case mftYTBS: case mftYTBC: return QStringLiteral("Youtube");
    case mftZMT: return QStringLiteral("ZMT");
    // Also catches values outside the enum, so the result is never empty.
    default: return QStringLiteral("None");
  }
}

}  // namespace zv
