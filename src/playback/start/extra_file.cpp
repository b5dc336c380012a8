/*
 * Looks for a song's side file at its stored path, in Documents and in the WSYNCROPATH folder, and
 * sorts it by the end of its name.
 */
#include "playback/start/extra_file.h"

#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace zv {

namespace {

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// An empty folder gives an empty path, which isFile refuses; otherwise "a.jpg" would be looked up
// as "/a.jpg" in the root.
QString joined(const QString& folder, const QString& path) {
  return folder.isEmpty() ? QString() : folder + u'/' + path;
}

TExtraFile kindOf(const QString& path) {
  const QString ext3 = path.right(3).toUpper();
  if (ext3 == u"JPG" || ext3 == u"BMP" || ext3 == u"PNG" || ext3 == u"GIF" || path.right(4).toUpper() == u"JPEG")
    return efImage;
  if (ext3 == u"TXT") return efText;
  if (ext3 == u"PDF") return efPdf;
  return efNone;
}

}  // namespace

void DetectExtraFileType() {
  const QString path = ExtraFilePath;
  if (path.isEmpty()) return;
  if (!isFile(path) && !isFile(joined(documentsFolder(), path)) && !isFile(joined(WSYNCROPATH, path))) return;
  LogMsg(QStringLiteral("Exist ") + path);
  CurrentSong.ExtraType = kindOf(path);
}

QString ExtraFileFullPath(const QString& path) {
  if (isFile(path)) return path;
  if (const QString synced = joined(WSYNCROPATH, path); isFile(synced)) return synced;
  // The last candidate is returned untested, so the path may name no existing file.
  return joined(documentsFolder(), path);
}

}  // namespace zv
