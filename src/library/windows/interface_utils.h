// Small helpers the library's windows share: 'Y'/'N' texts, prefix look-up, songlist captions, message
// boxes from any thread, and the size classes of the batch windows.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>

class QWidget;

namespace zv {

// The text without characters below 33 at either end.
QString TrimControlChars(const QString& text);
// Only the letters a..z become upper case; every other character stays as it is.
QString AsciiUpperCase(QString text);
// Only the letters A..Z become lower case.
QString AsciiLowerCase(QString text);

// True exactly when the text, without characters below 33 at either end, is "Y".
bool YNToBool(const QString& text);
QString BoolToYN(bool value);

// The first index whose entry, upper-cased (ASCII letters), equals the first three characters of Text
// upper-cased; -1 when none.
int FindPrefixIndex(const QString& text, const QStringList& table);

// "Default Order" for an ID below 1; else e.g. "Ctrl F3 - Ballads (57 songs)".
QString SonglistCaption(int id, const QString& name, int songCount);

// Information and error boxes with an OK button; safe to call from any thread (shown on the GUI thread).
void ShowMessage(const QString& text);
void ShowException(const std::exception& e);

// The grids ask these before extending a selection; no modifier extends it here.
inline bool IsToggleSelectKeyDown() { return false; }
inline bool IsRangeSelectKeyDown() { return false; }

// Font scale of the batch windows.
enum class TZVScaleFactor { zsfXS, zsfS, zsfM, zsfL, zsfXL };
double ScaleFactorValue(TZVScaleFactor factor);
// Scales the window's fonts and fixed sizes by the factor's value (both directions).
void ApplyScaleFactor(QWidget* control, TZVScaleFactor factor);

}  // namespace zv
