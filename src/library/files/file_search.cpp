/*
 * Finds files on disk by name, and entries of the open song list by title. TFolderWalker does the
 * recursive descent and reports through two callbacks, so a search supplies only its own test; the
 * orphan search without recursion lists the sub-folders itself. The scans publish the folder they
 * are in through LastScannedPath and look at the optional stop flag as they go, returning what
 * they have once it is set. The title searches go from the entry after Start to the end, then from
 * the top back to Start.
 */
#include "library/files/file_search.h"

#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "playback/files/file_masks.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace zv {

namespace {

// A null pointer means the scan cannot be stopped. Relaxed order is enough, because the flag
// announces no other data.
bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Walks Folder (and, when asked, every real folder below it once), calling onEntry for each entry in
// file-system order and onFolder for each sub-folder before descending into it. A folder that cannot be
// read is logged and skipped.
class TFolderWalker {
public:
  TFolderWalker(bool recursive, const std::atomic<bool>* stop) : recursive_(recursive), stop_(stop) {}

  std::function<void(const QFileInfo&)> onEntry;
  std::function<void(const QString&)> onFolder;

  void Walk(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return;
    // The start folder counts as visited, so a link further down that leads back to it is not
    // walked again.
    visited_.insert(info.canonicalFilePath());
    walk(info.absoluteFilePath());
  }

private:
  void walk(const QString& folder) {
    if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable()) {
      LogTag(QStringLiteral("Folder skipped"), folder);
      return;
    }
    LastScannedPath.set(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext() && !stopped(stop_)) {
      it.next();
      const QFileInfo fi = it.fileInfo();
      // Set again for each entry, because a descent into a sub-folder leaves that folder's path
      // behind.
      LastScannedPath.set(folder);
      if (onEntry) onEntry(fi);
      if (recursive_ && fi.isDir()) {
        // A link back up the tree names a folder already visited: the loop ends there.
        const QString real = fi.canonicalFilePath();
        // The canonical path is empty when the entry no longer exists.
        if (real.isEmpty() || visited_.contains(real)) continue;
        visited_.insert(real);
        // Reported before walk tests the access rights, so a folder that turns out to be
        // unreadable is still passed to onFolder.
        if (onFolder) onFolder(fi.absoluteFilePath());
        walk(fi.absoluteFilePath());
      }
    }
  }

  bool recursive_;
  const std::atomic<bool>* stop_;
  QSet<QString> visited_;
};

}  // namespace

QStringList GetFilesFiltered(const QString& Path, const QString& Masks, const QString& NameFilter,
                             TSearchOption SearchOption, const std::atomic<bool>* Stop) {
  std::vector<TFileMask> masks;
  const bool filterIsName = NameFilter.contains(u'.');
  for (const QString& m : Masks.split(u';', Qt::SkipEmptyParts)) {
    const QString t = m.trimmed();
    // With the filter "love" the mask "*.mid" becomes "love*.mid". With "love.mid" the mask stays
    // as it is and the filter is tested separately, so a name has to pass both.
    if (!t.isEmpty()) masks.emplace_back(filterIsName ? t : NameFilter + t);
  }
  const TFileMask nameMask(NameFilter);
  QStringList found;
  // Masks such as "" or " ; " leave nothing to match, so the disk is not touched.
  if (masks.empty()) return found;
  TFolderWalker walker(SearchOption == TSearchOption::soAllDirectories, Stop);
  walker.onEntry = [&](const QFileInfo& fi) {
    const QString name = fi.fileName();
    if (name.startsWith(QLatin1String("._")) || fi.isDir()) return;
    const QString folded = TFileMask::Fold(name);
    if (filterIsName && !nameMask.MatchesFolded(folded)) return;
    for (const TFileMask& m : masks) {
      if (m.MatchesFolded(folded)) {
        found << fi.absoluteFilePath();
        return;
      }
    }
  };
  walker.Walk(Path);
  return found;
}

int GetFilesForOrphans(const QString& Folder, TOrphansArray& Items, TSearchOption SearchOption,
                       const std::atomic<bool>* Stop) {
  QStringList folders;
  if (SearchOption == TSearchOption::soAllDirectories) {
    TFolderWalker walker(true, Stop);
    walker.onFolder = [&](const QString& d) { folders << d; };
    walker.Walk(Folder);
  } else {
    // The direct sub-folders are searched even without recursion; only the deeper levels are left
    // out.
    QDirIterator it(Folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext() && !stopped(Stop)) {
      folders << it.next();
      LastScannedPath.set(folders.last());
    }
  }
  // Folder itself goes last, so a file of the same name in a sub-folder wins over one directly in
  // it.
  folders << QFileInfo(Folder).absoluteFilePath();
  int count = 0;
  for (const QString& d : folders) {
    if (stopped(Stop)) break;
    LastScannedPath.set(d);
    for (TOrphans& item : Items) {
      // An item found in an earlier folder is passed over, which makes the first hit final and
      // keeps count to one per item.
      if (item.repaired || item.filename.isEmpty()) continue;
      const QString candidate = d + u'/' + item.filename;
      if (QFileInfo(candidate).isFile()) {
        item.filenamepath = candidate;
        item.repaired = true;
        ++count;
      }
    }
  }
  return count;
}

int CompareFileNames(const QString& A, const QString& B) { return A.toUpper().compare(B.toUpper()); }

int CompareFilesSearchExt(const TfilesSearchExt& A, const TfilesSearchExt& B) {
  return CompareFileNames(A.filename, B.filename);
}

// With five entries and Start 3 the order of the tests is 4, 0, 1, 2, 3, so a single match is
// found again even when it is Start itself.
int FindNextByInitial(QChar Letter, int Start, const QStringList& List) {
  const int n = int(List.size());
  if (n == 0) return -1;
  const QChar want = Letter.toUpper();
  const auto hit = [&](int i) { return !List[i].isEmpty() && List[i][0].toUpper() == want; };
  if (Start < 0) {
    for (int i = 0; i < n; ++i)
      if (hit(i)) return i;
    return -1;
  }
  if (Start >= n) Start = 0;
  for (int i = Start + 1; i < n; ++i)
    if (hit(i)) return i;
  for (int i = 0; i <= Start; ++i)
    if (hit(i)) return i;
  return -1;
}

int JumpToInitial(QChar Letter, int Start) {
  QStringList titles;
  titles.reserve(qsizetype(CurrentListSongs.size()));
  for (const TZonvaleSong& s : CurrentListSongs) titles << s.Title;
  if (titles.isEmpty()) return -1;
  const int i = FindNextByInitial(Letter, Start, titles);
  if (!SONGLIST_BOTTOM || i < 0) return i;
  MoveGridSelection(i, true);
  // The selection has already been moved, so -1 leaves the caller nothing to select. It cannot be
  // told from "not found" here.
  return -1;
}

int FindNextSongByText(const QString& Text, int Start) {
  const int n = int(CurrentListSongs.size());
  if (n == 0) return -1;
  const auto hit = [&](int i) { return CurrentListSongs[std::size_t(i)].Title.contains(Text, Qt::CaseInsensitive); };
  // Start -1 begins at 0 and leaves the second loop nothing to do. A Start past the end skips this
  // loop, and the second one covers the whole list. An empty Text is contained in each title, so
  // it simply gives the next entry.
  for (int i = std::max(Start + 1, 0); i < n; ++i)
    if (hit(i)) return i;
  for (int i = 0; i <= std::min(Start, n - 1); ++i)
    if (hit(i)) return i;
  return -1;
}

}  // namespace zv
