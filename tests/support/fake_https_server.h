// A small HTTPS server on 127.0.0.1 for the web tests, on a thread of its own: certificates made by
// openssl for the run, a handler per test that answers each request, and a record of every request.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace zv::test {

// The run's certificates (made once per test program in a temporary folder).
struct TestCertificates {
  QString caCert;            // the test CA the client is told to trust
  QString goodCert, goodKey; // signed by it, for 127.0.0.1 and localhost
  QString wrongHostCert, wrongHostKey;   // signed by it, for another host
  QString untrustedCert, untrustedKey;   // signed by a CA nobody trusts
  bool ok = false;
};
const TestCertificates& Certificates();
// Adds the test CA to the process's default TLS configuration (once). The product adds no trust.
void TrustTestCa();

struct FakeRequest {
  QByteArray method;
  QByteArray target;                          // path and query as sent
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
  bool hasHeader(const QByteArray& name) const;
  QString path() const;                       // decoded path without the query
  QUrlQuery query() const;
};

struct FakeReply {
  int status = 200;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  int delayMs = 0;            // the answer waits this long (the connection stays open)
  qint64 announced = -1;      // Content-Length sent; -1: the body's size
  QString bodyFile;           // set: the body streams from this file
  bool neverAnswer = false;   // keeps the connection open without a byte
};

enum class CertKind { Good, WrongHost, Untrusted };

class FakeHttpsServer {
public:
  explicit FakeHttpsServer(CertKind cert = CertKind::Good);
  ~FakeHttpsServer();
  FakeHttpsServer(const FakeHttpsServer&) = delete;
  FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

  bool listening() const;
  quint16 port() const;
  QString baseUrl() const;  // "https://127.0.0.1:<port>"

  // Runs on the server's thread; the default answers 404.
  void setHandler(std::function<FakeReply(const FakeRequest&)> handler);
  QList<FakeRequest> requests() const;
  void clearRequests();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

// Splits a multipart/form-data body: (name, filename, content type, bytes) per part.
struct FormPart {
  QByteArray name, fileName, contentType, data;
  bool isFile = false;
};
QList<FormPart> ParseMultipart(const FakeRequest& request);

}  // namespace zv::test
