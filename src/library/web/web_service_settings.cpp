// The web-service settings, lock-protected because the export and receive workers read them.
#include "library/web/web_service_settings.h"

#include "library/database/ini_file.h"
#include "playback/messages/log.h"
#include "playback/text/web_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

namespace zv {

namespace {

// A static inside a function is created at its first use, and thread-safely, so code that runs
// during start-up can call it whatever the order of initialisation.
QMutex& SettingsMutex() {
  static QMutex m;
  return m;
}
// Returns the shared object itself, so the caller must hold SettingsMutex for as long as it uses
// the reference.
TWebServiceSettings& Current() {
  static TWebServiceSettings s;
  return s;
}

QString CheckAddress(const QString& what, const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
    return what + QStringLiteral(" must be an https address: ") + address;
  return {};
}

// Trailing slashes are cut from the base because the path brings its own: a base ending in "/"
// with "/a" gives one slash between them, not two.
QString Joined(QString base, const QString& path) {
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + path;
}

}  // namespace

TWebServiceSettings WebService() {
  // The copy is made while the lock is held, so a reader cannot see half of one setting and half
  // of another.
  QMutexLocker lock(&SettingsMutex());
  return Current();
}

// The checks run in order and the first problem is the one reported. Nothing is installed until
// all have passed.
bool SetWebService(const TWebServiceSettings& settings, QString* error) {
  QString problem = CheckAddress(QStringLiteral("The web service's address"), settings.BaseUrl);
  if (problem.isEmpty()) problem = CheckAddress(QStringLiteral("The name service's address"), settings.NameUrl);
  if (problem.isEmpty() && settings.SigningConstant.isEmpty())
    problem = QStringLiteral("The signing constant is empty");
  if (!problem.isEmpty()) {
    if (error != nullptr) *error = problem;
    return false;
  }
  {
    // The inner block ends the lock before the two setters below are called.
    QMutexLocker lock(&SettingsMutex());
    Current() = settings;
  }
  // Seconds become milliseconds with a floor of one second: 30 gives 30000, while 0 or a negative
  // value gives 1000.
  SetWebRequestTimeoutMs(std::max(1, settings.TimeoutSec) * 1000);
  SetSipSigningConstant(settings.SigningConstant);
  return true;
}

// The outcome is installed through SetWebService even when the file does not exist, so the timeout
// and signing constant are set in that case too.
bool LoadWebServiceSettings(const QString& localPath) {
  const QString path = QDir(localPath).filePath(WebServiceIniName);
  TWebServiceSettings s;
  if (QFileInfo::exists(path)) {
    IniFile ini;
    ini.load(path);
    const QString section = QStringLiteral("service");
    auto text = [&](const char* key, const QString& value) {
      return ini.value(section, QString::fromLatin1(key), value).trimmed();
    };
    // Text that is not a whole number above zero keeps the default: "45" is taken, while "0", "-5"
    // and "abc" are not.
    auto number = [&](const char* key, int value) {
      bool ok = false;
      const int n = text(key, QString::number(value)).toInt(&ok);
      return ok && n > 0 ? n : value;
    };
    s.BaseUrl = text("base", s.BaseUrl);
    s.NameUrl = text("names", s.NameUrl);
    s.CheckHost = text("checkhost", s.CheckHost);
    s.CheckPort = number("checkport", s.CheckPort);
    s.SigningConstant = text("signing", s.SigningConstant);
    s.MailAccessValue = text("mailaccess", s.MailAccessValue);
    s.TimeoutSec = number("timeout", s.TimeoutSec);
    s.SyncQuotaMB = number("quotamb", s.SyncQuotaMB);
    s.SyncMaxFileKB = number("maxfilekb", s.SyncMaxFileKB);
  }
  QString error;
  if (SetWebService(s, &error)) return true;
  LogTag(QStringLiteral("webservice.ini"), error);
  // The file counts as a whole: one bad address also discards its valid timeout and quotas.
  SetWebService(TWebServiceSettings{});
  return false;
}

QString WebServiceUrl(const QString& path) { return Joined(WebService().BaseUrl, path); }

QString WebNameUrl(const QString& path) { return Joined(WebService().NameUrl, path); }

QString WebCheckHost() {
  // One copy serves both fields, so the host cannot come from two different states of the
  // settings. A port in BaseUrl is not part of the result.
  const TWebServiceSettings s = WebService();
  return s.CheckHost.isEmpty() ? QUrl(s.BaseUrl).host() : s.CheckHost;
}

}  // namespace zv
