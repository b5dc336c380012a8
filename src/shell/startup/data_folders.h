// Where the program keeps its data: the folders under the user's documents and local data folders, and
// the file names inside them.
#pragma once

#include <QStringList>

namespace zv {

// The user's documents folder (XDG), and the folder for data the user does not look at (XDG data home).
QString UserDocumentsFolder();
QString UserLibraryFolder();

// Sets every data path from HostedMode: DataFolder and its sub-folders, LocalPath, the file names.
void SetDataPaths();
// Creates DataFolder and, unless hosted, every other data folder when missing; returns the folders that
// could not be made.
QStringList CreateDataFolders();

}  // namespace zv
