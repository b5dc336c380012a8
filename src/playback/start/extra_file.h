// The side file shown beside a song (a picture, a text or a PDF sheet): where it is and what kind it is.
#pragma once

#include <QString>

namespace zv {

// When ExtraFilePath names an existing file by itself, in the user's Documents folder or in the folder
// of WSYNCROPATH: CurrentSong.ExtraType := its kind by extension (efNone for any other). Without an
// existing file the kind stays as it was.
void DetectExtraFileType();

// The side file's path as song start opens it: as stored when that file exists, else in the folder of
// WSYNCROPATH when the file is there, else in the user's Documents folder.
QString ExtraFileFullPath(const QString& path);

}  // namespace zv
