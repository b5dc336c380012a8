// A folder's file names read once and kept until the folder changes, for the look-ups of a song's side
// files in another mix of case: a folder of 20,000 songs is listed once, not once per look-up.
#pragma once

#include <QString>

namespace zv {

// The file of `folder` named `name` with the part after its last dot in any case ("Song.cdg" finds
// "Song.CdG"; the part before must match exactly); of several, the first in name order. Empty when there
// is none or the folder cannot be read. Safe to call from any thread.
QString FindNameInAnyExtensionCase(const QString& folder, const QString& name);

// How many times a folder was listed for those look-ups since the program started.
int FolderListingCount();

}  // namespace zv
