// The sync script's HTTP layer: the multipart POST with the account's identity headers, the request
// builder every sync action goes through, and the upload progress adapter.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace zv {

// A request that got no HTTP answer (no connection, TLS refused, time-out): the text names the address
// without its query.
class WebRequestError : public std::runtime_error {
public:
  explicit WebRequestError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

private:
  QString message_;
};

// The percentage (0..100) of the current upload, on the transfer's thread.
using TUploadProgressEvent = std::function<void(std::int32_t percent)>;

class TCurlProgress {
public:
  std::int64_t FWorkMax = 0;
  TUploadProgressEvent OnProgress;
  void WorkBegin(std::int64_t WorkMax) { FWorkMax = WorkMax; }
  void Work(std::int64_t WorkCount);
};

// Posts a multipart form ("field=path" adds one file part; empty: none) with the "|"-separated headers
// and the two base64 headers; the reply body, or an empty text after an HTTP error status. Raises
// WebRequestError when no answer came. Blocking: worker threads.
QString HttpPostFile(const QString& FormFile, const QString& HeaderList, const QString& Url,
                     const TUploadProgressEvent& OnProgress = {});
QString EncodeBase64(const QString& Text);
// The service's reply to an action of "/zu020.php", or "NF :" for a plain upload of a missing file
// (nothing sent). Raises WebRequestError as HttpPostFile.
QString WebUpload(const QString& File, const QString& Folder, const QString& Id, const QString& Code,
                  const QString& Zip, const QString& Action, const TUploadProgressEvent& OnProgress = {});

// Whether a reply begins "OK " (any case), and the number from its fifth character on (0 when none).
bool IsOkReply(const QString& reply);
std::int32_t ReplyNumber(const QString& reply);

}  // namespace zv
