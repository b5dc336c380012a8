// Clean-up of temporary files: the unpacking folder of packages, the temp folder at exit, and the
// half-written copies a killed save leaves beside the program's own files.
#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// Deletes the files of `folder` whose names match `mask` ("*.*" and "*" match every file); sub-folders are
// left alone.
void DeleteMatchingFiles(const QString& folder, const QString& mask);

// Deletes TempFolder with all its contents (links are removed, never followed); a failure is only logged.
void DeleteTempFolder();

// Deletes, in each of `folders` (not below), the regular files named as only an interrupted save names
// them: "<file>.part-XXXXXX" (a rewrite), "<file>.part-xxxxxxxx" (an archive, and
// "<file>.part-xxxxxxxx.XXXXXX", the copy the zip library writes of it), "<name>.ZVMDB.part" (a
// database copy). Each one is logged; returns how many went.
int DeleteLeftoverSaves(const QStringList& folders);

}  // namespace zv
