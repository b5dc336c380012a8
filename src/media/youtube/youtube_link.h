// The ".YTB" link file: five lines (the code in its stored form, the file's name, two empty lines, "-"),
// and saving the video that plays as one in the demo songs folder.
#pragma once

#include <QString>

namespace zv {

// The first line of a file of 1-3 or 5-9 lines; empty for 4 lines, 10 or more, an empty or unreadable
// file. The caller turns it back with SubstituteYtbText.
QString ReadYtbLink(const QString& fileName);
// Written to a temporary file renamed over the old one; "Saved :" and the name, or "Save error: " and
// the reason, in the information box.
void WriteYtbFile(const QString& fileName, const QString& code, const QString& name, const QString& line3,
                  const QString& line4, const QString& line5);
// The main window's current caption made a file name, ".YTB", in the demo songs folder; a caption with
// nothing left writes nothing (its reason goes to the information box).
void SaveCurrentYtb();

}  // namespace zv
