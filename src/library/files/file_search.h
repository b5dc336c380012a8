// Searching folders for song files: files matching masks and a name filter, lost songs found again by
// name in a folder tree, name comparison for sorting, and finding the next song of the open list by its
// initial or by a piece of its title.
#pragma once

#include "playback/state/player_state.h"  // LockedText

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

namespace zv {

// One file found by the file browser's search.
struct TfilesSearchExt {
  QString filenamepath;  // full path
  QString filename;      // the name shown
};

// One song file to look for: the name, and where it was found.
struct TOrphans {
  QString filenamepath;
  QString filename;
  bool repaired = false;
};
using TOrphansArray = std::vector<TOrphans>;

enum class TSearchOption { soTopDirectoryOnly, soAllDirectories };

// The folder the running scan is in, for the windows' progress; written by the search threads.
inline LockedText LastScannedPath;

// The full paths of the files below Path whose names match one of the ";"-separated Masks and the name
// filter: without a "." in NameFilter the name must match NameFilter + mask (the filter is a prefix),
// with one it must match the mask and NameFilter as a mask too. Names beginning "._" and folders never
// match. Sub-folders (with soAllDirectories) are followed through links, each real folder once; a folder
// that cannot be read is logged and skipped. Results come in file-system order. When Stop is given and
// becomes true, the search returns what it found so far.
QStringList GetFilesFiltered(const QString& Path, const QString& Masks, const QString& NameFilter,
                             TSearchOption SearchOption, const std::atomic<bool>* Stop = nullptr);

// For every item not yet repaired: the first folder, of the sub-folders of Folder followed by Folder
// itself, that holds a file of the item's name. Returns the number of items newly found.
int GetFilesForOrphans(const QString& Folder, TOrphansArray& Items, TSearchOption SearchOption,
                       const std::atomic<bool>* Stop = nullptr);

// The two names upper-cased, compared ordinally: negative, 0 or positive.
int CompareFileNames(const QString& A, const QString& B);
int CompareFilesSearchExt(const TfilesSearchExt& A, const TfilesSearchExt& B);

// The index of the next entry after Start (wrapping, Start itself last) whose first character is Letter,
// case ignored; -1 when none. A Start outside the list counts as 0 (negative: search from the first).
int FindNextByInitial(QChar Letter, int Start, const QStringList& List);

// FindNextByInitial over the titles of the open list. In the multi-column layout the grid is moved to the
// song and -1 returned; otherwise the index is returned for the caller to select.
int JumpToInitial(QChar Letter, int Start);

// The index of the next song of the open list after Start (wrapping) whose title contains Text, case
// ignored; -1 when none.
int FindNextSongByText(const QString& Text, int Start);

}  // namespace zv
