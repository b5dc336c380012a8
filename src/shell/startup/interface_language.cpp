/*
 * Loads the English texts, then those of the system's language over them: "it-IT" gives the code
 * "IT" and the table "it".
 */
#include "shell/startup/interface_language.h"

#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/state/shell_state.h"

namespace zv {

void LoadInterfaceLanguage(const QString& osLangId) {
  LoadLanguage(QStringLiteral("en"));
  LogTag(QStringLiteral("GetOSLangID"), osLangId);
  InterfaceLanguageCode = osLangId.left(2).toUpper();
  LoadLanguage(osLangId.left(2).toLower());
}

}  // namespace zv
