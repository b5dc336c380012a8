// Clean-up of temporary files: the unpacking folder of packages and the temp folder at exit.
#pragma once

#include <QString>

namespace zv {

// Deletes the files of `folder` whose names match `mask` ("*.*" and "*" match every file); sub-folders are
// left alone.
void DeleteMatchingFiles(const QString& folder, const QString& mask);

// Deletes TempFolder with all its contents (links are removed, never followed); a failure is only logged.
void DeleteTempFolder();

}  // namespace zv
