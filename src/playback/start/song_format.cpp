/*
 * Maps the last three or four characters of a file name to a stored song kind, looking on disk for
 * graphics when the name is an MP3's.
 */
#include "playback/start/song_format.h"

#include "playback/start/side_paths.h"

namespace zv {

TZonvaleSongFormatMime GetFileFormatMime(const QString& fileName, const QString& kindHint) {
  using F = TZonvaleSongFormatMime;
  const QString ext3 = fileName.right(3).toUpper();
  const QString ext4 = fileName.right(4).toUpper();
  if (ext3 == u"MID" || ext4 == u"MIDI") return F::MID;
  if (ext3 == u"KAR") return F::KAR;
  if (ext3 == u"MP3") {
    // The hint is tested first, which spares the folder look-up when it already says CDG.
    if (kindHint.compare(QLatin1String("CDG"), Qt::CaseInsensitive) == 0 ||
        !FindSongSideFile(fileName, QStringLiteral("cdg")).isEmpty())
      return F::CDG;
    return F::MP3;
  }
  if (ext3 == u"WAV") return F::WAVE;
  if (ext3 == u"PDF") return F::PDF;
  if (ext3 == u"TXT") return F::TXT;
  if (ext3 == u"JPG" || ext4 == u"JPEG" || ext3 == u"GIF" || ext3 == u"BMP" || ext3 == u"PNG") return F::IMG;
  if (ext3 == u"MP4" || ext3 == u"AVI" || ext3 == u"3GP") return F::VID;
  if (ext3 == u"YTB") return F::YTB;
  if (ext3 == u"ZIP") return F::ZIP;
  if (ext3 == u"ZMT") return F::ZMT;
  // Names shorter than three characters end here too, since right() then returns the whole name.
  return F::NONE;
}

}  // namespace zv
