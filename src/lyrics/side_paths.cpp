#include "lyrics/side_paths.h"

namespace zv {

QString SongSidePath(const QString& songPath, const QString& extension) {
  const qsizetype slash = std::max(songPath.lastIndexOf(u'/'), songPath.lastIndexOf(u'\\'));
  const qsizetype dot = songPath.lastIndexOf(u'.');
  // A dot that begins the name ("/music/.hidden") is not an extension.
  if (dot > slash + 1) return songPath.left(dot + 1) + extension;
  return songPath + u'.' + extension;
}

}  // namespace zv
