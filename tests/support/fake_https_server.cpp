// The fake HTTPS server: QSslServer on its own thread, HTTP/1.1 with one request per connection.
#include "fake_https_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <QEventLoop>

namespace zv::test {

namespace {

// Runs in `dir`, so the bare file names in the arguments land there. A missing tool, a run over 20
// seconds, a crash and a non-zero exit code all give false.
bool RunOpenssl(const QStringList& args, const QString& dir) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(QStringLiteral("openssl"), args);
  if (!p.waitForFinished(20000)) return false;
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Makes a self-signed certificate and its key, valid for three days. The key is left unencrypted,
// so later steps need no passphrase.
bool MakeCa(const QString& dir, const QString& name) {
  return RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                     "-keyout", name + ".key", "-out", name + ".pem", "-days", "3", "-subj",
                     "/CN=Zonvale test " + name},
                    dir);
}

// Works in two steps: a key with a signing request, then the certificate signed by `ca`, whose
// files must already be in `dir`. The alternative names go through an extension file because the
// signing step does not take them from the request by default.
bool MakeLeaf(const QString& dir, const QString& ca, const QString& name, const QString& altNames) {
  QFile ext(dir + "/" + name + ".ext");
  if (!ext.open(QIODevice::WriteOnly)) return false;
  ext.write(("subjectAltName=" + altNames + "\nbasicConstraints=CA:FALSE\n").toLatin1());
  // Closed before openssl starts, so that it reads the whole text and not a part still in the
  // buffer.
  ext.close();
  return RunOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name},
                    dir) &&
         RunOpenssl({"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
                     "-CAcreateserial", "-out", name + ".pem", "-days", "3", "-extfile", name + ".ext"},
                    dir);
}

// Uses the certificates prepared by the build when their stamp file exists, and otherwise makes a
// set in a temporary folder. On failure the result comes back with `ok` unset and no paths.
TestCertificates MakeCertificates() {
  TestCertificates c;
  QString d;
#ifdef ZV_TEST_CERTS
  if (QFileInfo::exists(QStringLiteral(ZV_TEST_CERTS "/stamp"))) d = QStringLiteral(ZV_TEST_CERTS);
#endif
  // Static, because the returned paths point into this folder: it must last as long as the process
  // uses them.
  static QTemporaryDir dir(QDir::tempPath() + "/zv-test-certs-XXXXXX");
  if (d.isEmpty()) d = dir.path();  // made here when the build's are missing
  const bool made = d != dir.path();
  // Two of the certificates are meant to be refused: "wronghost" has the known signer but another
  // host's name, "untrusted" has the right names but a signer that TrustTestCa does not add.
  if (!made && (!dir.isValid() || !MakeCa(d, "ca") || !MakeCa(d, "otherca") ||
      !MakeLeaf(d, "ca", "good", "IP:127.0.0.1,DNS:localhost") ||
      !MakeLeaf(d, "ca", "wronghost", "DNS:other.invalid") ||
      !MakeLeaf(d, "otherca", "untrusted", "IP:127.0.0.1,DNS:localhost")))
    return c;
  c.caCert = d + "/ca.pem";
  c.goodCert = d + "/good.pem";
  c.goodKey = d + "/good.key";
  c.wrongHostCert = d + "/wronghost.pem";
  c.wrongHostKey = d + "/wronghost.key";
  c.untrustedCert = d + "/untrusted.pem";
  c.untrustedKey = d + "/untrusted.key";
  c.ok = true;
  return c;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

const TestCertificates& Certificates() {
  // Made once, at the first call. The initialisation of a local static is thread-safe, which
  // matters because the server threads call this as well as the test's.
  static const TestCertificates c = MakeCertificates();
  return c;
}

// Adds the test CA to the process-wide default configuration, once however often it is called.
// Only connections that take the default afterwards trust it, so call this before the client is
// set up.
void TrustTestCa() {
  static const bool done = [] {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(Certificates().caCert));
    QSslConfiguration::setDefaultConfiguration(config);
    return true;
  }();
  (void)done;
}

// Gives the first match in any letter case. A missing header and an empty one both give an empty
// value; hasHeader tells them apart.
QByteArray FakeRequest::header(const QByteArray& name) const {
  for (const auto& [n, v] : headers)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

bool FakeRequest::hasHeader(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString FakeRequest::path() const {
  const int q = target.indexOf('?');
  // The query is cut off before decoding, so an encoded question mark stays in the path:
  // "/a%3Fb?x=1" gives "/a?b".
  return QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
}

QUrlQuery FakeRequest::query() const {
  const int q = target.indexOf('?');
  return QUrlQuery(q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1)));
}

// The server's objects live only on its own thread, made and freed there; the test's thread hands over
// nothing but the handler and reads the records, both under the lock.
struct FakeHttpsServer::Impl {
  QThread* thread = nullptr;
  std::atomic<bool> stop{false};
  // Guards `ready` and `port` during the start; the other mutex guards the handler and the
  // records.
  std::mutex startMutex;
  std::condition_variable started;
  bool ready = false;
  QSslServer* server = nullptr;
  CertKind cert = CertKind::Good;
  quint16 port = 0;
  mutable QMutex mutex;
  std::function<FakeReply(const FakeRequest&)> handler;
  QList<FakeRequest> records;

  // Runs on the server's thread. `host` becomes the parent of the server, and port 0 lets the
  // system pick a free one; a return of 0 means that listening failed.
  quint16 listen(QObject* host) {
    server = new QSslServer(host);
    const TestCertificates& c = Certificates();
    QString certPath = c.goodCert, keyPath = c.goodKey;
    if (cert == CertKind::WrongHost) certPath = c.wrongHostCert, keyPath = c.wrongHostKey;
    if (cert == CertKind::Untrusted) certPath = c.untrustedCert, keyPath = c.untrustedKey;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(ReadAll(certPath)));
    config.setPrivateKey(QSslKey(ReadAll(keyPath), QSsl::Ec));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks no client certificate
    server->setSslConfiguration(config);
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this] {
      while (QTcpSocket* s = server->nextPendingConnection()) serve(s);
    });
    return server->listen(QHostAddress::LocalHost, 0) ? server->serverPort() : 0;
  }

  // The whole life of the server on its thread: listen, answer until stopped, free everything.
  void run() {
    QObject host;
    const quint16 p = listen(&host);
    {
      std::lock_guard lock(startMutex);
      port = p;
      // Set even when listening failed, since the constructor waits for it; the failure shows as
      // port 0.
      ready = true;
      started.notify_all();
    }
    QEventLoop loop;
    QTimer poll;
    // The destructor only sets an atomic flag, and this timer notices it within about 10 ms, so no
    // Qt object is touched from another thread.
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
      if (stop.load()) loop.quit();
    });
    poll.start(10);
    loop.exec();
    server = nullptr;  // freed with the host, the connections with it
    std::lock_guard lock(startMutex);  // the destructor takes it after the join: it sees all of the above
    ready = false;
  }

  void serve(QTcpSocket* socket) {
    // Shared pointers, because the state must outlive this call and be the same at each arrival of
    // data.
    auto buffer = std::make_shared<QByteArray>();
    auto handled = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, handled] {
      *buffer += socket->readAll();
      if (*handled) return;
      // A request may come in pieces: until the headers and the announced body are complete, each
      // arrival returns early and the next one parses the buffer from its start.
      const int end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      FakeRequest r;
      const QList<QByteArray> lines = buffer->left(end).split('\n');
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      r.method = first.value(0);
      r.target = first.value(1);
      qint64 length = 0;
      for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
      }
      // Without the header the conversion gives 0, so the request is taken as having no body.
      length = r.header("Content-Length").toLongLong();
      if (buffer->size() < end + 4 + length) return;
      r.body = buffer->mid(end + 4, length);
      *handled = true;
      std::function<FakeReply(const FakeRequest&)> h;
      {
        // The request is recorded before the handler runs, so a client that has its answer is
        // already in the records. The handler is copied and called outside the lock, so it may
        // itself call requests() or setHandler() without a deadlock.
        QMutexLocker lock(&mutex);
        records.append(r);
        h = handler;
      }
      FakeReply reply;
      if (h) reply = h(r);
      else reply.status = 404;
      // The connection stays open without an answer, which lets a test reach the client's timeout.
      if (reply.neverAnswer) return;
      // The socket is the timer's context: if the client leaves and the socket is deleted, the
      // delayed answer is dropped with it.
      if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] { send(socket, reply); });
      else
        send(socket, reply);
    });
  }

  static void send(QTcpSocket* socket, const FakeReply& reply) {
    std::shared_ptr<QFile> file;
    qint64 size = reply.body.size();
    if (!reply.bodyFile.isEmpty()) {
      file = std::make_shared<QFile>(reply.bodyFile);
      // A body file that cannot be opened closes the connection without any response.
      if (!file->open(QIODevice::ReadOnly)) return socket->disconnectFromHost();
      size = file->size();
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
    // An announced length replaces the real one, so a reply can promise 1000 bytes, send 10 and
    // close, as a broken download does.
    head += "Content-Length: " + QByteArray::number(reply.announced >= 0 ? reply.announced : size) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [n, v] : reply.headers) head += n + ": " + v + "\r\n";
    head += "\r\n";
    socket->write(head);
    if (!file) {
      socket->write(reply.body);
      // Closes only after the bytes already queued have been written.
      socket->disconnectFromHost();
      return;
    }
    // Large bodies go out in blocks as the socket drains.
    auto pump = [socket, file] {
      // Tops the queue up while it holds less than 1 MiB, one block of at most 1 MiB at a time, so
      // a large file never sits in memory whole. The captured pointer keeps the file open between
      // calls.
      while (socket->bytesToWrite() < (1 << 20)) {
        const QByteArray block = file->read(1 << 20);
        if (block.isEmpty()) {
          socket->disconnectFromHost();
          return;
        }
        socket->write(block);
      }
    };
    QObject::connect(socket, &QIODevice::bytesWritten, socket, pump);
    pump();
  }
};

// Returns only after the thread has tried to listen, so port() and baseUrl() need no lock
// afterwards: nothing writes the port again.
FakeHttpsServer::FakeHttpsServer(CertKind cert) : impl_(std::make_unique<Impl>()) {
  impl_->cert = cert;
  Impl* impl = impl_.get();
  impl->thread = QThread::create([impl] { impl->run(); });
  impl->thread->setObjectName("fake-https");
  impl->thread->start();
  std::unique_lock lock(impl->startMutex);
  // The condition is checked before waiting, so a thread that was ready earlier is not missed.
  impl->started.wait(lock, [impl] { return impl->ready; });
}

FakeHttpsServer::~FakeHttpsServer() {
  impl_->stop.store(true);
  // The thread uses the Impl until run() returns, so it must end before anything is freed; a
  // handler still running holds this up.
  impl_->thread->wait();
  std::lock_guard lock(impl_->startMutex);
  delete impl_->thread;
}

bool FakeHttpsServer::listening() const { return impl_->port != 0; }
quint16 FakeHttpsServer::port() const { return impl_->port; }
QString FakeHttpsServer::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(impl_->port); }

void FakeHttpsServer::setHandler(std::function<FakeReply(const FakeRequest&)> handler) {
  QMutexLocker lock(&impl_->mutex);
  impl_->handler = std::move(handler);
}

QList<FakeRequest> FakeHttpsServer::requests() const {
  QMutexLocker lock(&impl_->mutex);
  // A list of its own, not one that shares the server's storage: Qt's shared lists tell their owner that
  // it holds them alone again with a plain load, so the server thread's next append (which then moves
  // the entries in place) would not be ordered after this thread's reads of them.
  return QList<FakeRequest>(impl_->records.cbegin(), impl_->records.cend());
}

void FakeHttpsServer::clearRequests() {
  QMutexLocker lock(&impl_->mutex);
  impl_->records.clear();
}

// Walks from delimiter to delimiter and collects the part between each two. Without a boundary the
// list is empty; a body that breaks off gives the parts complete so far.
QList<FormPart> ParseMultipart(const FakeRequest& request) {
  QList<FormPart> parts;
  const QByteArray type = request.header("Content-Type");
  const int b = type.indexOf("boundary=");
  if (b < 0) return parts;
  // Takes the rest of the header, so the boundary has to be its last parameter.
  QByteArray boundary = type.mid(b + 9);
  if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
  const QByteArray delimiter = "--" + boundary;
  const QByteArray& body = request.body;
  qint64 pos = body.indexOf(delimiter);
  while (pos >= 0) {
    pos += delimiter.size();
    // Two dashes right after a delimiter mark the end of the body.
    if (body.mid(pos, 2) == "--") break;
    pos += 2;  // CRLF
    const qint64 headEnd = body.indexOf("\r\n\r\n", pos);
    if (headEnd < 0) break;
    // The line break before a delimiter belongs to the delimiter, so it is searched for along with
    // it and stays out of the part's data.
    const qint64 next = body.indexOf("\r\n" + delimiter, headEnd + 4);
    if (next < 0) break;
    FormPart part;
    for (const QByteArray& line : body.mid(pos, headEnd - pos).split('\n')) {
      const QByteArray l = line.trimmed();
      if (l.toLower().startsWith("content-type:")) part.contentType = l.mid(13).trimmed();
      if (l.toLower().startsWith("content-disposition:")) {
        const int n = l.indexOf("name=\"");
        if (n >= 0) part.name = l.mid(n + 6, l.indexOf('"', n + 6) - n - 6);
        const int f = l.indexOf("filename=\"");
        if (f >= 0) {
          part.isFile = true;
          part.fileName = l.mid(f + 10, l.indexOf('"', f + 10) - f - 10);
        }
      }
    }
    part.data = body.mid(headEnd + 4, next - headEnd - 4);
    parts.append(part);
    // Skips that line break, so `pos` stands on the delimiter again, as the top of the loop
    // expects.
    pos = next + 2;
  }
  return parts;
}

}  // namespace zv::test
