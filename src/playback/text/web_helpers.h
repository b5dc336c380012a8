// The small web routines every subsystem shares: a URL as text or into a file, MD5 digests of texts
// and files, version numbers, the signature parameter of account requests, and two file helpers.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QObject;

namespace zv {

// Raised by HttpGetString, VersionNumber and MakeValidFileName.
class WebHelperError : public std::runtime_error {
public:
  explicit WebHelperError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

private:
  QString message_;
};

// Blocking HTTPS GET of the body as text (worker threads; the GUI thread uses the Later form). "-1"
// after an HTTP error status, "-2" after any other failure, each logged; never raises.
QString GetURLAsString(const QString& url);
// The same on the GUI thread: `done` is queued back to `context`'s thread (dropped when it is gone).
void GetURLAsStringLater(const QString& url, QObject* context, std::function<void(const QString& reply)> done);
// Blocking GET of the body decoded as UTF-8; raises WebHelperError on any failure.
QString HttpGetString(const QString& url);
// Blocking GET streamed into a temporary file beside FileName and renamed over it when whole; false (and
// FileName untouched) when the request or the write fails.
bool DownloadToFile(const QString& url, const QString& fileName);

// 32 upper-case hex digits. Characters above 127 hash as "?".
QString MD5OfString(const QString& text);
// Empty when the file is missing or cannot be read.
QString MD5OfFile(const QString& fileName);

// With useOwnVersion the program's own version (1210); else the digits of text read as one number.
// Raises WebHelperError when text has no digit.
int VersionNumber(const QString& text, bool useOwnVersion);
// "sip=" + 4 digits + the digest of text and the signing constant + 4 digits; empty on any failure.
QString MakeSipParam(const QString& text);
// Runs of characters that a file name cannot hold become one blank; runs at the ends go. Raises
// WebHelperError "File name is emplty, cannot save this file: " + name when nothing is left.
QString MakeValidFileName(const QString& name);
// Lines of a text file; 0 on any failure.
int CountFileLines(const QString& fileName);

// Installed at start-up from the web-service settings (tests set their own).
void SetWebRequestTimeoutMs(int milliseconds);
int WebRequestTimeoutMs();
void SetSipSigningConstant(const QString& constant);

}  // namespace zv
