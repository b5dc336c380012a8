// File masks ("*" any run of characters, "?" one character, case ignored) and the files of one folder
// that match a list of them. One matcher serves every listing of the program.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zv {

// One file mask, matched against a whole file name.
class TFileMask {
public:
  explicit TFileMask(const QString& mask);
  bool Matches(const QString& name) const;
  // For callers that fold one name once and test it against many masks.
  bool MatchesFolded(const QString& foldedName) const;
  static QString Fold(const QString& name) { return name.toCaseFolded(); }

private:
  QString folded_;
};

// The masks of a ";"-separated list (blank parts left out, each trimmed).
std::vector<TFileMask> SplitFileMasks(const QString& masks);

// Full paths of the files directly in `folder` (no sub-folders) whose names match any of the
// ";"-separated `masks`, sorted by name (case ignored). Folders and the "._" side files of other systems
// are left out.
QStringList GetFilesByMask(const QString& folder, const QString& masks);

}  // namespace zv
