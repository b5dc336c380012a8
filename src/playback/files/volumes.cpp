/*
 * Finds the space on a path's volume and the names to show for the volume and for a file's
 * folders. Space comes from a fresh statvfs call on each query. Names are cut out of the path's
 * text, without checking that the path exists; only the system disk's label is asked of Qt.
 */
#include "playback/files/volumes.h"

#include <QFile>
#include <QStorageInfo>
#include <sys/statvfs.h>

namespace zv {
namespace {

constexpr std::int64_t kMiB = 1048576;

bool queryVolume(const QString& path, struct statvfs& st) {
  return !path.isEmpty() && statvfs(QFile::encodeName(path).constData(), &st) == 0;
}

// The path part after `prefix` up to the next "/" when `prefix` begins the path.
QString partAfter(const QString& path, const QString& prefix, int skipParts = 0) {
  if (!path.startsWith(prefix)) return {};
  // For "/media/user/USB/a.mp3" and the prefix "/media/" the parts are "user", "USB", "a.mp3";
  // skipping one gives "USB".
  const QStringList parts = path.mid(prefix.size()).split(u'/');
  return parts.size() > skipParts ? parts[skipParts] : QString();
}

}  // namespace

std::int64_t GetVolumeFreeMB(const QString& path) {
  struct statvfs st;
  if (!queryVolume(path, st)) return -1;
  // f_bavail leaves out blocks reserved for the superuser. Both factors are widened before the
  // product so that it is computed in 64 bits; the division drops a partial MiB.
  return std::int64_t(st.f_bavail) * std::int64_t(st.f_frsize) / kMiB;
}

std::int64_t GetVolumeTotalMB(const QString& path) {
  struct statvfs st;
  if (!queryVolume(path, st)) return -1;
  return std::int64_t(st.f_blocks) * std::int64_t(st.f_frsize) / kMiB;
}

QString GetVolumeName(const QString& path) {
  if (path.isEmpty()) return {};
  for (const auto& [prefix, skip] : {std::pair{QStringLiteral("/Volumes/"), 0}, {QStringLiteral("/media/"), 1},
                                     {QStringLiteral("/run/media/"), 1}, {QStringLiteral("/mnt/"), 0}}) {
    const QString name = partAfter(path, prefix, skip);
    if (!name.isEmpty()) return name;
  }
  const QString label = QStorageInfo::root().name();
  return label.isEmpty() ? QStringLiteral("System disk") : label;
}

QString GetParentFolderName(const QString& path, bool withGrandParent) {
  QString p = path;
  p.replace(u'\\', u'/');
  const qsizetype last = p.lastIndexOf(u'/');
  // Covers a bare "c.mp3" (-1) and a file in the root, "/c.mp3" (0).
  if (last <= 0) return {};
  const QString folder = p.left(last);
  const qsizetype sep = folder.lastIndexOf(u'/');
  if (sep < 0) return {};
  const QString parent = folder.mid(sep + 1);
  if (!withGrandParent) return parent;
  const QString above = folder.left(sep);
  const QString grand = above.mid(above.lastIndexOf(u'/') + 1);
  // For "/b/c.mp3" nothing stands above "b", so the result is "b" rather than "/b".
  return grand.isEmpty() ? parent : grand + u'/' + parent;
}

}  // namespace zv
