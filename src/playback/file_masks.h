// The files of one folder that match a list of file masks.
#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// Full paths of the files directly in `folder` (no sub-folders) whose names match any of the
// ";"-separated `masks` ("*" any run, "?" one character, case ignored), sorted by name (case ignored). Folders and the
// "._" side files of other systems are left out.
QStringList GetFilesByMask(const QString& folder, const QString& masks);

}  // namespace zv
