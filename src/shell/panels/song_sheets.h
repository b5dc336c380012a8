// The text sheet and the random background picture of the karaoke panel (the PDF sheet's routines live
// beside the PDF window's use in song_sheets_pdf.*).
#pragma once

#include <QString>

namespace zv {

class TwMainW;

// Loads a text file into Memo1 (UTF-8 when its bytes are valid UTF-8, else the 8-bit code page). A file
// that cannot be read leaves the sheet empty and gives false. The caller shows PanelTEXT.
bool OpenTextSheet(TwMainW& window, const QString& fileName);
// A random picture of the folder as the background; any failure (an empty folder too) clears it.
void ShowRandomPicture(TwMainW& window, const QString& folder);

}  // namespace zv
