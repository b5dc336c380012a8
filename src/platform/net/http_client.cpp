// One transfer per call: its own access manager, the reply, an optional file the body streams into,
// and a poll of the cancel flag. The blocking forms wait in a local event loop on the worker thread.
#include "platform/net/http_client.h"

#include "platform/threads/handoff.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QSslError>
#include <QTimer>

#include <optional>

namespace zv::net {

QString LoggableUrl(const QUrl& url) {
  return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

namespace {

// Twenty looks a second at the cancel flag, which keeps a stop within the tenth of a second that
// CancelFlag promises.
constexpr int kCancelPollMs = 50;

QString ReplyErrorName(QNetworkReply::NetworkError code) {
  return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code));
}

// The life of one request. A start method checks the address, opens the target file and sends;
// attach() wires the reply's signals; finished() sorts the outcome into one Kind; complete() hands
// the result to finish_ once. A failure before sending goes through fail() and calls finish_ while
// the start method is still running, so callers must be ready for an answer before it returns.
class Transfer : public QObject {
public:
  Transfer(const HttpRequest& request, std::function<void(const HttpResult&)> finish)
      : request_(request), finish_(std::move(finish)) {}

  void startGet() {
    if (!checkAddress()) return;
    // The target is opened before the request goes out, so a path that cannot be written fails
    // without any traffic.
    if (!openTarget()) return;
    attach(manager_.get(makeRequest()));
  }

  void startPost(const MultipartForm& form) {
    if (!checkAddress()) return;
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : form.fields) {
      QHttpPart part;
      part.setHeader(QNetworkRequest::ContentDispositionHeader,
                     QStringLiteral("form-data; name=\"%1\"").arg(Quoted(name)).toUtf8());
      part.setBody(value.toUtf8());
      multi->append(part);
    }
    if (!form.fileField.isEmpty()) {
      // A child of the form, because the body is read from it while the upload runs; deleting the
      // form also closes the file.
      auto* file = new QFile(form.filePath, multi);
      if (!file->open(QIODevice::ReadOnly)) {
        delete multi;
        fail(HttpResult::Kind::BadRequest, QStringLiteral("cannot read the file to send: ") + form.filePath);
        return;
      }
      QHttpPart part;
      // Both names go in with a single arg call. Quoted() can produce "%22", which a second,
      // chained arg would take for a place marker.
      part.setHeader(QNetworkRequest::ContentDispositionHeader,
                     QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                         .arg(Quoted(form.fileField), Quoted(form.fileName))
                         .toUtf8());
      part.setHeader(QNetworkRequest::ContentTypeHeader, form.fileContentType.isEmpty()
                                                             ? QByteArray("application/octet-stream")
                                                             : form.fileContentType.toLatin1());
      part.setBodyDevice(file);
      multi->append(part);
    }
    // openTarget() has already reported the failure. No reply owns the form yet, so it must be
    // freed here.
    if (!openTarget()) {
      delete multi;
      return;
    }
    QNetworkReply* reply = manager_.post(makeRequest(), multi);
    // The form has to live as long as the upload reads from it, so it is handed to the reply.
    multi->setParent(reply);
    attach(reply);
  }

  void abortNow() {
    if (reply_ != nullptr && !done_) {
      // Set before abort(), which makes the reply emit finished(): that slot reads the flag to
      // tell a cancel from a time-out.
      cancelledByUser_ = true;
      reply_->abort();
    }
  }

private:
  // A bare quote would end the quoted header value early: a"b is sent as a%22b.
  static QString Quoted(QString text) { return text.replace(QLatin1Char('"'), QStringLiteral("%22")); }

  bool checkAddress() {
    if (request_.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        request_.url.host().isEmpty()) {
      fail(HttpResult::Kind::BadRequest,
           QStringLiteral("only https addresses are allowed: ") + LoggableUrl(request_.url));
      return false;
    }
    return true;
  }

  bool openTarget() {
    if (request_.saveToFile.isEmpty()) return true;
    // QSaveFile writes to a temporary file, so an existing file at this path keeps its content
    // until commit() in finished().
    out_ = std::make_unique<QSaveFile>(request_.saveToFile);
    if (!out_->open(QIODevice::WriteOnly)) {
      fail(HttpResult::Kind::FileError, QStringLiteral("cannot write ") + request_.saveToFile);
      return false;
    }
    return true;
  }

  QNetworkRequest makeRequest() const {
    QNetworkRequest r(request_.url);
    // Redirects from https to plain http are refused, so the rule of checkAddress() also holds for
    // the addresses that follow.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Zero would switch Qt's time-out off, so zero and negative values become 1 ms.
    r.setTransferTimeout(std::max(1, request_.timeoutMs));
    r.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Zonvale"));
    // Applied last: a header given by the caller replaces the User-Agent set above, and of two
    // with the same name the later one wins.
    for (const auto& [name, value] : request_.headers) r.setRawHeader(name, value);
    return r;
  }

  void attach(QNetworkReply* reply) {
    reply_ = reply;
    reply->setParent(this);
    connect(reply, &QNetworkReply::readyRead, this, [this] { readBody(); });
    connect(reply, &QNetworkReply::finished, this, [this] { finished(); });
    // The errors are only collected for the message, not ignored, so Qt still ends the handshake.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
      for (const QSslError& e : errors) sslErrors_ << e.errorString();
    });
    if (request_.uploadProgress)
      connect(reply, &QNetworkReply::uploadProgress, this,
              [this](qint64 sent, qint64 total) {
                if (sent > 0 || total > 0) request_.uploadProgress(sent, total);  // Qt ends with (0, 0)
              });
    if (request_.downloadProgress)
      connect(reply, &QNetworkReply::downloadProgress, this,
              [this](qint64 got, qint64 total) { request_.downloadProgress(got, total); });
    if (request_.cancel) {
      // The flag may be set from any thread, but the reply must be aborted on its own; the timer
      // brings the check there.
      connect(&cancelPoll_, &QTimer::timeout, this, [this] {
        if (request_.cancel->load()) abortNow();
      });
      cancelPoll_.start(kCancelPollMs);
    }
  }

  // False as long as no status has arrived. 204 counts as success, 304 does not.
  bool success() const {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
  }

  void readBody() {
    // An aborted reply is already closed when finished() calls this, and there is nothing left to
    // read.
    if (!reply_->isOpen()) return;
    const QByteArray chunk = reply_->readAll();
    received_ += chunk.size();
    // The body of a non-2xx answer is kept in memory even when a file was asked for, so an error
    // page does not end up in the target.
    if (out_ == nullptr || !success()) {
      result_.body += chunk;
      return;
    }
    if (!writeFailed_ && out_->write(chunk) != chunk.size()) {
      // The flag goes first, since abort() can run finished() before it returns. Later chunks are
      // then no longer written.
      writeFailed_ = true;
      reply_->abort();
    }
  }

  void finished() {
    if (done_) return;
    // Takes what arrived after the last readyRead, before the length is compared below.
    readBody();
    cancelPoll_.stop();
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result_.status = status.isValid() ? status.toInt() : 0;
    const QString where = LoggableUrl(request_.url);
    const QNetworkReply::NetworkError code = reply_->error();
    using Kind = HttpResult::Kind;
    std::optional<Kind> kind;
    QString text;
    // The order matters. Our own aborts end with the same error code as a time-out, so
    // writeFailed_ and cancelledByUser_ are tested first. The HTTP status comes before the general
    // error code because Qt also reports a 404 as an error, which would otherwise be filed under
    // Network.
    if (writeFailed_) {
      kind = Kind::FileError;
      text = QStringLiteral("cannot write ") + request_.saveToFile;
    } else if (cancelledByUser_) {
      kind = Kind::Cancelled;
      text = QStringLiteral("cancelled");
    } else if (code == QNetworkReply::OperationCanceledError || code == QNetworkReply::TimeoutError) {
      kind = Kind::Timeout;  // the transfer time-out aborts the reply this way
      text = QStringLiteral("timed out");
    } else if (code == QNetworkReply::SslHandshakeFailedError || !sslErrors_.isEmpty()) {
      kind = Kind::Tls;
      text = QStringLiteral("TLS verification failed: ") + sslErrors_.join(QStringLiteral("; "));
    } else if (status.isValid() && !success()) {
      kind = Kind::HttpStatus;
      text = QStringLiteral("HTTP %1 %2")
                 .arg(result_.status)
                 .arg(reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else if (code != QNetworkReply::NoError || !status.isValid()) {
      kind = Kind::Network;
      text = ReplyErrorName(code);
    } else {
      const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
      // With 1000 bytes announced and 600 received, the result is Network with "600 of 1000
      // bytes". An answer that announces no length skips this check.
      if (announced.isValid() && announced.toLongLong() != received_) {
        kind = Kind::Network;
        text = QStringLiteral("body cut short: %1 of %2 bytes").arg(received_).arg(announced.toLongLong());
      }
    }
    // The rename into place happens only when nothing has failed so far, and its own failure still
    // becomes a FileError.
    if (!kind && out_ != nullptr && !out_->commit()) {
      kind = Kind::FileError;
      text = QStringLiteral("cannot write ") + request_.saveToFile;
    }
    if (kind) {
      if (out_ != nullptr) out_->cancelWriting();
      result_.kind = *kind;
      result_.error = text + QStringLiteral(" - ") + where;
    } else {
      result_.kind = Kind::Ok;
    }
    complete();
  }

  void fail(HttpResult::Kind kind, const QString& text) {
    result_.kind = kind;
    result_.error = text;
    complete();
  }

  void complete() {
    done_ = true;
    if (finish_) {
      // Moved out before the call, so finish_ cannot run twice, even if the callback leads back
      // here.
      auto finish = std::move(finish_);
      finish_ = nullptr;
      finish(result_);
    }
  }

  HttpRequest request_;
  std::function<void(const HttpResult&)> finish_;
  QNetworkAccessManager manager_;
  QNetworkReply* reply_ = nullptr;
  std::unique_ptr<QSaveFile> out_;
  QTimer cancelPoll_;
  QStringList sslErrors_;
  HttpResult result_;
  // Counts every byte read, kept in memory or written to the file, for the comparison with the
  // announced length.
  qint64 received_ = 0;
  bool writeFailed_ = false;
  bool cancelledByUser_ = false;
  bool done_ = false;
};

HttpResult RunBlocking(const HttpRequest& request, const std::function<void(Transfer&)>& start) {
  HttpResult result;
  bool ended = false;
  QEventLoop loop;
  Transfer transfer(request, [&](const HttpResult& r) {
    result = r;
    ended = true;
    loop.quit();
  });
  start(transfer);
  // A refused address or unreadable file ends the transfer inside start(). The quit() then came
  // before exec() and has no effect, so entering the loop would wait forever.
  if (!ended) loop.exec();
  return result;
}

void RunAsync(const HttpRequest& request, QObject* context, HttpDone done,
              const std::function<void(Transfer&)>& start) {
  QPointer<QObject> target(context);
  // The callback needs the transfer's address before the object exists; this holder is filled
  // after construction and before start(), which may already call back.
  auto self = std::make_shared<Transfer*>(nullptr);
  auto* transfer = new Transfer(request, [target, self, done = std::move(done)](const HttpResult& r) {
    if (target && done) PostQueued(target, [done, r] { done(r); });
    (*self)->deleteLater();  // frees itself once its result has been handed on
  });
  *self = transfer;
  // The result has no receiver once the context is gone, so the transfer is aborted and frees
  // itself through its callback. A null context never gets a result.
  if (context != nullptr)
    QObject::connect(context, &QObject::destroyed, transfer, [transfer] { transfer->abortNow(); });
  start(*transfer);
}

}  // namespace

HttpResult Get(const HttpRequest& request) {
  return RunBlocking(request, [](Transfer& t) { t.startGet(); });
}

HttpResult PostMultipart(const HttpRequest& request, const MultipartForm& form) {
  return RunBlocking(request, [&form](Transfer& t) { t.startPost(form); });
}

void GetAsync(const HttpRequest& request, QObject* context, HttpDone done) {
  RunAsync(request, context, std::move(done), [](Transfer& t) { t.startGet(); });
}

void PostMultipartAsync(const HttpRequest& request, const MultipartForm& form, QObject* context, HttpDone done) {
  // The form is captured by reference because RunAsync() runs the start step before it returns;
  // nothing reads the form after that.
  RunAsync(request, context, std::move(done), [&form](Transfer& t) { t.startPost(form); });
}

}  // namespace zv::net
