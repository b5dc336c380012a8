// The data-folder paths: set once by the start-up initialisation, read everywhere afterwards.
#pragma once

#include <QString>

namespace zv {

inline QString DataFolder;        // the program's folder under the user's Documents folder
inline QString TempFolder;        // DataFolder/temp
inline QString StoreFolder;       // DataFolder/STORE
inline QString DatabaseFolder;    // DataFolder/Database
inline QString HistoryFolder;     // DataFolder/History
inline QString LocalPath;         // the program's local (non-document) folder
inline QString OptionsFilePath;   // DataFolder/zvopt.ini
inline QString DatabaseFilePath;

}  // namespace zv
