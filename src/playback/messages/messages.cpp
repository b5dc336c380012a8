// The language loader: the texts of each language are a JSON data file {"number": "text"} compiled into
// the program's resources; a language file holds exactly the messages that language covers.
#include "playback/messages/messages.h"

#include "playback/messages/log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

// The resources live in a static library: nothing would pull them into the program without this call.
static void initMessageResources() { Q_INIT_RESOURCE(messages); }

namespace zv {
namespace {

// The data file of a language code, or an empty text for a code no language has.
QString languageFile(const QString& code) {
  static const char* const known[][2] = {{"it", "it"}, {"en", "en"}, {"nl", "nl"}, {"sp", "es"},
                                         {"es", "es"}, {"fr", "fr"}, {"de", "de"}, {"pt", "pt"}};
  for (const auto& [c, file] : known)
    if (code == QLatin1String(c)) return QStringLiteral(":/messages/%1.json").arg(QLatin1String(file));
  return QString();
}

}  // namespace

void LoadLanguage(const QString& code) {
  static const bool resourcesReady = (initMessageResources(), true);
  (void)resourcesReady;
  const QString path = languageFile(code);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    LogTag(QStringLiteral("LoadLanguage"), QStringLiteral("missing texts for ") + code);
    return;
  }
  const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    bool ok = false;
    const int n = it.key().toInt(&ok);
    if (!ok || n < 0 || n >= MessageCount || !it.value().isString()) continue;
    Messages[n] = it.value().toString().replace(QStringLiteral("{phone}"), SupportPhoneNumber);
  }
  for (std::size_t i = 0; i < KaraokeSizeNames.size(); ++i) KaraokeSizeNames[i] = Messages[294 + i];
}

QString GetOSLangID() {
  // QLocale() is the system locale unless the program chose another; its list follows LANGUAGE and LANG.
  const QStringList languages = QLocale().uiLanguages();
  if (languages.isEmpty() || languages.first() == QLatin1String("C")) return QStringLiteral("en");
  return languages.first();
}

QString MessageOr(int n, const char* english) {
  if (n < 0 || n >= MessageCount || Messages[std::size_t(n)].isEmpty()) return QString::fromUtf8(english);
  return Messages[std::size_t(n)];
}

}  // namespace zv
