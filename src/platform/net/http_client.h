// HTTPS GET and multipart POST over QtNetwork, each on its own access manager on the calling thread:
// blocking forms for worker threads, asynchronous forms (the result queued back) for the GUI thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace zv::net {

// Set from any thread; the transfer that holds it stops within a tenth of a second.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;
inline CancelFlag MakeCancelFlag() { return std::make_shared<std::atomic<bool>>(false); }

struct HttpRequest {
  QUrl url;                                        // https only: another scheme is refused
  QList<QPair<QByteArray, QByteArray>> headers;    // sent in this order, values as given
  int timeoutMs = 30000;                           // no byte for this long ends the transfer
  QString saveToFile;                              // set: the body streams there, renamed over it when whole
  std::function<void(std::int64_t done, std::int64_t total)> uploadProgress;    // on the transfer's thread
  std::function<void(std::int64_t done, std::int64_t total)> downloadProgress;  // total -1: unknown
  CancelFlag cancel;                               // optional
};

// The text fields and the one optional file part of a multipart form.
struct MultipartForm {
  QList<QPair<QString, QString>> fields;  // name, value (UTF-8)
  QString fileField;                      // empty: no file part
  QString filePath;                       // streamed from disk
  QString fileName;                       // the part's file name
  QString fileContentType;                // empty: "application/octet-stream"
};

struct HttpResult {
  enum class Kind {
    Ok,           // a 2xx answer, body complete (and saved when asked)
    HttpStatus,   // the server answered with another status
    Network,      // no connection, refused, host not found, cut short
    Tls,          // the peer or its host name could not be verified
    Timeout,
    Cancelled,
    BadRequest,   // not an https address, or the file to send cannot be read
    FileError,    // the body could not be written to saveToFile
  };
  Kind kind = Kind::Network;
  int status = 0;        // the HTTP status when one arrived
  QByteArray body;       // empty when saved to a file
  QString error;         // for the log and the user: never holds the address's query
  bool ok() const { return kind == Kind::Ok; }
};

// Blocking: runs a local event loop on the calling thread until the transfer ends. Worker threads only.
HttpResult Get(const HttpRequest& request);
HttpResult PostMultipart(const HttpRequest& request, const MultipartForm& form);

// Asynchronous: starts on the calling thread (which must run an event loop) and queues `done` to
// `context`'s thread; `done` is dropped when `context` is gone by then.
using HttpDone = std::function<void(const HttpResult& result)>;
void GetAsync(const HttpRequest& request, QObject* context, HttpDone done);
void PostMultipartAsync(const HttpRequest& request, const MultipartForm& form, QObject* context, HttpDone done);

// The address as it may appear in a log line or a message: without its query and fragment.
QString LoggableUrl(const QUrl& url);

}  // namespace zv::net
