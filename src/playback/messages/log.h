// The developer log and the user's message box: the routines every subsystem reports through.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace zv {

// One line "tag log: text" when the option LOG_ON is set; nothing otherwise. Safe from any thread.
void LogTag(const QString& tag, const QString& text);
void LogMsg(const QString& text);
void LogInt(const QString& tag, std::int32_t value);
void LogInt64(const QString& tag, std::uint32_t value);
void LogBool(const QString& tag, bool value);

// Log lines also go to this file (appended; empty path: platform log only). Safe from any thread.
void SetLogFilePath(const QString& path);

// Shows an information box with one OK button and logs its text. Safe from any thread; never runs a
// nested event loop. The boxes come one after another, in order: the next opens when the one shown
// closes. Modal: the box holds the input of the other windows until it is answered.
// The text reaches the presenter later, on the GUI thread, through the application's event queue.
void ShowInfoMessage(const QString& text, bool modal = false);

// The notice of a file that cannot be played or shown (a damaged song, picture, sheet or video), for the
// main window's toast.
inline constexpr char kFileNotValid[] = "File not valid!";

// What actually shows the box, called on the GUI thread only. Without one (the default) the information
// box is shown, or, in a process without widgets, the text goes to the platform log. Tests install a
// recorder. Returns the presenter it replaces.
using InfoMessagePresenter = std::function<void(const QString& text)>;
InfoMessagePresenter SetInfoMessagePresenter(InfoMessagePresenter presenter);

// Splits at one delimiter; a part in double quotes may hold the delimiter ("" is one quote).
void SplitDelimited(QChar delimiter, const QString& text, QStringList& list);

// 187 -> "03:07"; minutes are never cut to two digits.
QString SecondsToMinSec(std::int32_t seconds);

}  // namespace zv
