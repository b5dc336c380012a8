/*
 * Matches file names against masks without regular expressions. Both sides are case-folded first:
 * the mask once in the constructor, the name once per file in GetFilesByMask, which then tries the
 * masks until one fits.
 */
#include "playback/files/file_masks.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

TFileMask::TFileMask(const QString& mask) : folded_(Fold(mask)) {}

bool TFileMask::Matches(const QString& name) const { return MatchesFolded(Fold(name)); }

// The name must already be folded with Fold, or capitals in it will not match.
bool TFileMask::MatchesFolded(const QString& name) const {
  // Greedy glob with one back-tracking point: the last "*" seen.
  qsizetype m = 0, n = 0, star = -1, resume = 0;
  const qsizetype mEnd = folded_.size(), nEnd = name.size();
  while (n < nEnd) {
    if (m < mEnd && folded_[m] == u'*') {
      star = m++;
      resume = n;
    } else if (m < mEnd && (folded_[m] == u'?' || folded_[m] == name[n])) {
      ++m;
      ++n;
    } else if (star >= 0) {
      // Lets the last "*" swallow one more character and retries behind it: "*.mp3" on "a.b.mp3"
      // fails after the first dot, then fits at the second.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mEnd && folded_[m] == u'*') ++m;
  // Mask characters left over mean the name was too short.
  return m == mEnd;
}

std::vector<TFileMask> SplitFileMasks(const QString& masks) {
  std::vector<TFileMask> out;
  for (const QString& m : masks.split(u';', Qt::SkipEmptyParts)) {
    const QString t = m.trimmed();
    // A part of blanks only is dropped here, as SkipEmptyParts keeps it.
    if (!t.isEmpty()) out.emplace_back(t);
  }
  return out;
}

QStringList GetFilesByMask(const QString& folder, const QString& masks) {
  const std::vector<TFileMask> patterns = SplitFileMasks(masks);
  QStringList found;
  if (folder.isEmpty() || patterns.empty()) return found;
  const auto entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : entries) {
    const QString name = fi.fileName();
    if (fi.isDir() || name.startsWith(QLatin1String("._"))) continue;
    const QString folded = TFileMask::Fold(name);
    for (const TFileMask& p : patterns) {
      if (p.MatchesFolded(folded)) {
        found << fi.absoluteFilePath();
        break;
      }
    }
  }
  return found;
}

}  // namespace zv
