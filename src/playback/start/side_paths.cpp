#include "playback/start/side_paths.h"

#include <QDir>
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
  for (const QString& candidate : {SongSidePath(songPath, extension), SongSidePath(songPath, extension.toUpper())})
    if (QFileInfo(candidate).isFile()) return candidate;
  // Any other mix of cases: the folder is read (name filters would take "[" in a song's name as a pattern).
  const QFileInfo wanted(SongSidePath(songPath, extension));
  const QString stem = wanted.fileName().left(wanted.fileName().size() - extension.size());
  QDir folder = wanted.dir();
  QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : names) {
    if (name.size() == stem.size() + extension.size() && name.startsWith(stem) &&
        name.endsWith(extension, Qt::CaseInsensitive))
      return folder.filePath(name);
  }
  return {};
}

}  // namespace zv
