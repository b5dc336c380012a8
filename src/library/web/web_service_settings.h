// Where the maker's web service lives and how the program talks to it: compiled-in defaults, read once at
// start-up from "webservice.ini" in the local folder when that file exists (the program never writes it).
#pragma once

#include <QString>

namespace zv {

struct TWebServiceSettings {
  // The defaults lie under the reserved ".invalid" domain: nothing leaves the machine until they are set.
  QString BaseUrl = QStringLiteral("https://service.zonvale.invalid");   // scheme and host, no path
  QString NameUrl = QStringLiteral("https://names.zonvale.invalid");     // the name request's address
  QString CheckHost;                   // the connection test's host; empty: BaseUrl's host
  int CheckPort = 80;
  QString SigningConstant = QStringLiteral("ZV0TESTSIGN00");  // of the signature parameter, 13 characters
  QString MailAccessValue = QStringLiteral("zz");             // the support-mail script's access value
  int TimeoutSec = 30;
  int SyncQuotaMB = 2048;
  int SyncMaxFileKB = 204800;
};

inline const QString WebServiceIniName = QStringLiteral("webservice.ini");

// A copy of the settings in force (any thread).
TWebServiceSettings WebService();
// Checks the addresses (both https with a host) and installs the settings; false with `error` set and
// nothing changed when they are refused. Tests install their own.
bool SetWebService(const TWebServiceSettings& settings, QString* error = nullptr);
// Reads "webservice.ini" from `localPath` over the defaults when it exists ([service] base, names,
// checkhost, checkport, signing, mailaccess, timeout, quotamb, maxfilekb). A refused file is logged and the
// defaults stay. Returns false only for a refused file.
bool LoadWebServiceSettings(const QString& localPath);

// BaseUrl + path ("/zu020.php?action=used"); path begins with "/".
QString WebServiceUrl(const QString& path);
// NameUrl + path.
QString WebNameUrl(const QString& path);
// The connection test's host: CheckHost, or BaseUrl's host.
QString WebCheckHost();

}  // namespace zv
