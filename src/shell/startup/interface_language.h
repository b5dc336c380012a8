// The interface language at start-up: English first, so that whatever the system's language lacks
// stays English, then the system's own.
#pragma once

#include <QString>

namespace zv {

// `osLangId` as GetOSLangID gives it ("it-IT", "en"): sets InterfaceLanguageCode from its first two
// letters and loads English, then that language (a language without a table leaves English).
void LoadInterfaceLanguage(const QString& osLangId);

}  // namespace zv
