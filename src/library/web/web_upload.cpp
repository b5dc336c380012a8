// The sync script's requests over the platform's HTTPS client.
#include "library/web/web_upload.h"

#include "library/web/web_service_settings.h"
#include "platform/net/http_client.h"
#include "playback/messages/log.h"
#include "playback/text/web_helpers.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <cmath>

namespace zv {

// Reports nothing until a total of at least 1 is known, which also rules out a division by zero.
// 512 of 2048 bytes gives 25.
void TCurlProgress::Work(std::int64_t WorkCount) {
  if (FWorkMax >= 1 && OnProgress)
    OnProgress(static_cast<std::int32_t>(std::lround(double(WorkCount) / double(FWorkMax) * 100.0)));
}

// Going through UTF-8 first lets any character travel as plain ASCII in a header: "è" becomes the
// bytes C3 A8 and then "w6g=".
QString EncodeBase64(const QString& Text) { return QString::fromLatin1(Text.toUtf8().toBase64()); }

// The space is part of the test, so "ok 1" passes and "OKAY" does not.
bool IsOkReply(const QString& reply) { return reply.left(3).toUpper() == QLatin1String("OK "); }

// Skips four characters, so "OK :57" gives 57. Text that is not wholly a number after trimming
// gives 0, which a caller cannot tell from a real 0.
std::int32_t ReplyNumber(const QString& reply) {
  bool ok = false;
  const int n = reply.mid(4).trimmed().toInt(&ok);
  return ok ? n : 0;
}

QString HttpPostFile(const QString& FormFile, const QString& HeaderList, const QString& Url,
                     const TUploadProgressEvent& OnProgress) {
  net::MultipartForm form;
  QString filePath;
  if (!FormFile.isEmpty()) {
    // Splits at the first "=" only, so a path may contain more of them: "song=/a=b.mp3" gives the
    // field "song" and the path "/a=b.mp3".
    const int eq = FormFile.indexOf(QLatin1Char('='));
    form.fileField = FormFile.left(eq);
    filePath = eq < 0 ? QString() : FormFile.mid(eq + 1);
    form.filePath = filePath;
    form.fileName = QFileInfo(filePath).fileName();
    // The type is taken from the file's extension, without reading its content.
    form.fileContentType = QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension).name();
  }
  net::HttpRequest request;
  request.url = QUrl(Url);
  request.timeoutMs = WebRequestTimeoutMs();
  QString folder;
  // An item ends at "|", so a value cannot contain one; only the first colon separates name from
  // value, so a value may contain more.
  for (const QString& item : HeaderList.split(QLatin1Char('|'))) {
    const int colon = item.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? item : item.left(colon);
    const QString value = colon < 0 ? QString() : item.mid(colon + 1);
    if (name.isEmpty()) continue;
    request.headers.append({name.toLatin1(), value.trimmed().toUtf8()});
    // Kept untrimmed for folder_64, unlike the plain header above.
    if (name == QLatin1String("folder")) folder = value;
  }
  request.headers.append({"upload_file_64", EncodeBase64(QFileInfo(filePath).fileName()).toLatin1()});
  if (!folder.isEmpty()) request.headers.append({"folder_64", EncodeBase64(folder).toLatin1()});
  TCurlProgress progress;
  progress.OnProgress = OnProgress;
  // The callback refers to the local progress object, which works because the post below blocks
  // until the transfer ends.
  request.uploadProgress = [&progress](std::int64_t sent, std::int64_t total) {
    if (progress.FWorkMax != total) progress.WorkBegin(total);
    progress.Work(sent);
  };
  LogTag(QStringLiteral("Post"), net::LoggableUrl(request.url));
  const net::HttpResult result = net::PostMultipart(request, form);
  // Must be tested before ok(): an error status is an answer and returns an empty text, while the
  // failures left after it raise.
  if (result.kind == net::HttpResult::Kind::HttpStatus) {
    LogTag(QStringLiteral("Post"), result.error);
    return {};
  }
  if (!result.ok()) {
    LogTag(QStringLiteral("Post"), result.error);
    throw WebRequestError(result.error);
  }
  LogMsg(QStringLiteral("Post OK"));
  return QString::fromUtf8(result.body);
}

QString WebUpload(const QString& File, const QString& Folder, const QString& Id, const QString& Code,
                  const QString& Zip, const QString& Action, const TUploadProgressEvent& OnProgress) {
  const QString headers = QStringLiteral("version: 20240301") + QStringLiteral("|codice:") + Code +
                          QStringLiteral("|zip:") + Zip + QStringLiteral("|id:") + Id +
                          QStringLiteral("|folder:") + Folder;
  // An empty action means a plain upload and needs an existing regular file. For a named action
  // the file is optional and is not checked here.
  if (Action.isEmpty()) {
    const QFileInfo info(File);
    if (!info.exists() || !info.isFile()) return QStringLiteral("NF :");
    return HttpPostFile(QStringLiteral("song=") + File, headers, WebServiceUrl(QStringLiteral("/zu020.php?action=upload")),
                        OnProgress);
  }
  const QString url = WebServiceUrl(QStringLiteral("/zu020.php?action=") + Action);
  return HttpPostFile(File.isEmpty() ? QString() : QStringLiteral("song=") + File, headers, url, OnProgress);
}

}  // namespace zv
