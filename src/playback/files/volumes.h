// Volume and folder queries that the web-sync options window shows: free and total space, the volume's
// name, a file's folder name, and the folder picker.
#pragma once

#include <QString>
#include <cstdint>

namespace zv {

// MiB available to the user / in total on the volume holding `path`; -1 for an empty path or a failed query.
std::int64_t GetVolumeFreeMB(const QString& path);
std::int64_t GetVolumeTotalMB(const QString& path);

// The name of a removable volume for a path under one of the folders volumes are mounted in ("/Volumes/",
// "/media/<user>/", "/run/media/<user>/", "/mnt/"); otherwise the name of the system disk (its label, else
// "System disk"). Empty for an empty path.
QString GetVolumeName(const QString& path);

// The name of the folder holding the file `path` (b for /a/b/c.mp3), with the grandparent "a/b". "/" and "\"
// both separate names. Empty when the path has no folder part with a separator in it.
QString GetParentFolderName(const QString& path, bool withGrandParent);

// The platform's folder picker with `prompt`, starting in `folder`; on OK `folder` gets the choice.
bool SelectFolderDialog(const QString& prompt, QString& folder);

}  // namespace zv
