#include "playback/start/side_paths.h"

#include "playback/files/folder_names.h"

#include <QFileInfo>

#include <algorithm>

namespace zv {

QString SongSidePath(const QString& songPath, const QString& extension) {
  const qsizetype slash = std::max(songPath.lastIndexOf(u'/'), songPath.lastIndexOf(u'\\'));
  const qsizetype dot = songPath.lastIndexOf(u'.');
  // A dot that begins the name ("/music/.hidden") is not an extension.
  if (dot > slash + 1) return songPath.left(dot + 1) + extension;
  return songPath + u'.' + extension;
}

QString FindSongSideFile(const QString& songPath, const QString& extension) {
  if (songPath.isEmpty()) return {};
  const QString exact = SongSidePath(songPath, extension);
  for (const QString& candidate : {exact, SongSidePath(songPath, extension.toUpper())})
    if (QFileInfo(candidate).isFile()) return candidate;
  // Any other mix of cases (files copied from a system whose names ignore case): from the folder's
  // kept listing, so that a look-up in a folder of 20,000 songs costs what it costs in a folder of one.
  const QFileInfo wanted(exact);
  return FindNameInAnyExtensionCase(wanted.path(), wanted.fileName());
}

}  // namespace zv
