// The interface texts: 318 message variables holding the texts of the loaded language, and the loader.
#pragma once

#include <QString>
#include <array>

namespace zv {

inline constexpr int MessageCount = 318;

// Message n is Messages[n]; empty until LoadLanguage runs. Read and written on the GUI thread.
inline std::array<QString, MessageCount> Messages;

// The ten karaoke size names (messages 294 to 303), refreshed by LoadLanguage.
inline std::array<QString, 10> KaraokeSizeNames;

// The maker's support telephone number, shown in message 161 (set before LoadLanguage).
inline QString SupportPhoneNumber;

// Assigns the texts of language Code ("it", "en", "nl", "sp" or "es", "fr", "de", "pt", exactly, lower
// case); messages the language does not cover keep their text; any other code changes nothing.
void LoadLanguage(const QString& code);

// Message n, or `english` while no language has given it a text.
QString MessageOr(int n, const char* english);

// The first of the user's preferred interface languages, such as "it-IT" or "en"; "en" when none is known.
QString GetOSLangID();

}  // namespace zv
