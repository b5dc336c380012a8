/*
 * Lists a folder's files by turning each mask into a case-insensitive regular expression and
 * testing every name against them. Qt anchors the converted wildcard, so a match covers the whole
 * name.
 */
#include "playback/file_masks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

QStringList GetFilesByMask(const QString& folder, const QString& masks) {
  QList<QRegularExpression> patterns;
  for (const QString& m : masks.split(u';', Qt::SkipEmptyParts))
    patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(m.trimmed()),
                                   QRegularExpression::CaseInsensitiveOption);
  QStringList found;
  // An empty folder name must stop here, since QDir would take it as the current directory.
  if (folder.isEmpty() || patterns.isEmpty()) return found;
  const auto entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : entries) {
    const QString name = fi.fileName();
    if (fi.isDir() || name.startsWith(QLatin1String("._"))) continue;
    for (const QRegularExpression& p : patterns) {
      if (p.match(name).hasMatch()) {
        found << fi.absoluteFilePath();
        // One match is enough; going on would list the file once per matching mask.
        break;
      }
    }
  }
  return found;
}

}  // namespace zv
