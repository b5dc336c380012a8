// The data-folder paths: set once by the start-up initialisation, read everywhere afterwards.
#pragma once

#include <QString>
#include <array>

namespace zv {

inline QString DataFolder;        // the program's folder under the user's Documents folder
inline QString TempFolder;        // DataFolder/temp
inline QString StoreFolder;       // DataFolder/STORE
inline QString DatabaseFolder;    // DataFolder/Database
inline QString HistoryFolder;     // DataFolder/History
inline QString LocalPath;         // the program's local (non-document) folder
inline QString OptionsFilePath;   // DataFolder/zvopt.ini
inline QString DatabaseFilePath;
inline QString ExportedSongsFolder;  // DataFolder/Exported Songs
inline QString ImportedSongsFolder;  // DataFolder/Imported Songs
inline QString SonglistsFilePath;    // DataFolder/slist.ini
inline QString F10ListFilePath;      // DataFolder/f10v2.ini
inline QString F10ListOldFilePath;   // DataFolder/f10.ini (older entry layout)
inline QString BackSongsFilePath;    // DataFolder/backsong.ini
// [1] the catalogue page on the maker's site, [2] the downloaded catalogue LocalPath/ytbcat.ctg ([0] unused).
inline std::array<QString, 3> YoutubeCatalogue;

}  // namespace zv
