// The HTTPS client against the fake service: answers, failures told apart, files, forms, cancel.
#include "platform/net/http_client.h"
#include "platform/net/tcp_probe.h"

#include "fake_https_server.h"

#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace zv;
using namespace zv::test;
using Kind = net::HttpResult::Kind;

namespace {

// Each test starts its own FakeHttpsServer, gives it a handler, calls the client, and then checks
// both the result and server.requests(), the record of what reached the other side.
class HttpClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so without certificates no test
    // goes on to fail for a misleading reason, and TrustTestCa is not reached.
    ASSERT_TRUE(Certificates().ok) << "openssl could not make the test certificates";
    TrustTestCa();
  }
  // The path may carry a query, since it is simply joined to the server's base URL. Tests about
  // waiting pass their own time-out: 300 ms to reach it quickly, 20000 ms to stay clear of it.
  net::HttpRequest request(const FakeHttpsServer& server, const QString& path, int timeoutMs = 5000) {
    net::HttpRequest r;
    r.url = QUrl(server.baseUrl() + path);
    r.timeoutMs = timeoutMs;
    return r;
  }
  // Static, so the capture-free handler lambdas can call it without holding the fixture.
  static FakeReply text(int status, const QByteArray& body) {
    FakeReply r;
    r.status = status;
    r.body = body;
    return r;
  }
};

// Waits for an asynchronous answer with a bound, in the test's own event loop.
template <typename Pred>
bool WaitFor(Pred done, int boundMs = 10000) {
  // Running a local event loop is what lets queued answers arrive; a plain sleep on this thread
  // would block them.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(5);
  // The loop is the timer's context, so when the wait ends early and the loop is destroyed, this
  // shot is dropped with it.
  QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
  // The first check skips the loop when the answer is already there. The last one asks again, so a
  // wait that ran into its bound still reports the true state.
  if (!done()) loop.exec();
  return done();
}

}  // namespace

TEST_F(HttpClientTest, AnswersAndFailuresAreToldApart) {
  FakeHttpsServer server;
  ASSERT_TRUE(server.listening());
  server.setHandler([](const FakeRequest& r) {
    if (r.path() == "/ok") return text(200, "hello body");
    if (r.path() == "/boom") return text(500, "server page");
    if (r.path() == "/short") {
      FakeReply cut = text(200, "12345");
      // Announces 50 bytes but sends 5, so the body ends before its promised length.
      cut.announced = 50;
      return cut;
    }
    if (r.path() == "/long") {
      FakeReply more = text(200, "1234567890");
      // The opposite case: 10 bytes sent, 5 announced. The client keeps the first five and counts
      // the answer as complete.
      more.announced = 5;
      return more;
    }
    return text(404, "nothing");
  });

  net::HttpRequest ok = request(server, "/ok?secret=s3cr3t");
  ok.headers.append(qMakePair(QByteArray("codice"), QByteArray("A1")));
  const net::HttpResult good = net::Get(ok);
  EXPECT_EQ(good.kind, Kind::Ok);
  EXPECT_EQ(good.status, 200);
  EXPECT_EQ(good.body, "hello body");
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].header("codice"), "A1");
  // The query must reach the server unchanged, although the checks below forbid its value in error
  // texts.
  EXPECT_EQ(server.requests()[0].target, "/ok?secret=s3cr3t");

  // The kind and the status are separate facts: /short has a good status line, 200, and still ends
  // as Network because its body is cut.
  struct Case {
    const char* path;
    Kind kind;
    int status;
  } cases[] = {{"/missing?secret=s3cr3t", Kind::HttpStatus, 404},
               {"/boom?secret=s3cr3t", Kind::HttpStatus, 500},
               {"/short?secret=s3cr3t", Kind::Network, 200}};
  for (const Case& c : cases) {
    const net::HttpResult r = net::Get(request(server, c.path));
    EXPECT_EQ(r.kind, c.kind) << c.path << " " << r.error.toStdString();
    EXPECT_EQ(r.status, c.status) << c.path;
    // An error names the server, so it can be traced, but must not repeat the query value, which
    // may be a secret.
    EXPECT_FALSE(r.error.contains("s3cr3t")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(server.baseUrl())) << r.error.toStdString();
  }
  const net::HttpResult longer = net::Get(request(server, "/long"));
  EXPECT_EQ(longer.kind, Kind::Ok);
  EXPECT_EQ(longer.body, "12345");
}

TEST_F(HttpClientTest, OnlyVerifiedHttpsIsSpoken) {
  // The handler would answer 200, so an empty request list shows that the client gave up during
  // the handshake, before sending its path or headers.
  for (CertKind cert : {CertKind::Untrusted, CertKind::WrongHost}) {
    FakeHttpsServer server(cert);
    server.setHandler([](const FakeRequest&) { return text(200, "should not arrive"); });
    const net::HttpResult r = net::Get(request(server, "/x"));
    EXPECT_EQ(r.kind, Kind::Tls) << r.error.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
  }
  FakeHttpsServer server;
  net::HttpRequest plain = request(server, "/x");
  // Only the scheme differs from a usable request, and the client must turn it down before
  // contacting the server.
  plain.url.setScheme("http");
  EXPECT_EQ(net::Get(plain).kind, Kind::BadRequest);
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpClientTest, DeadPeersEndWithinTheTimeOut) {
  QTcpServer closed;
  // Port 0 lets the system pick a free port. Closing the listener leaves a port number with
  // nothing behind it, so the connection is refused.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  net::HttpRequest refused;
  refused.url = QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(port));
  EXPECT_EQ(net::Get(refused).kind, Kind::Network);

  // The .invalid domain is reserved and does not resolve, so this one fails at the name lookup,
  // yet it has the same kind as a refused connection.
  net::HttpRequest unknown;
  unknown.url = QUrl("https://service.zonvale.invalid/x");
  EXPECT_EQ(net::Get(unknown).kind, Kind::Network);

  FakeHttpsServer server;
  server.setHandler([](const FakeRequest&) {
    FakeReply r;
    r.neverAnswer = true;
    return r;
  });
  // Here the connection succeeds and only the answer is missing, which must be told apart from
  // Network.
  EXPECT_EQ(net::Get(request(server, "/slow", 300)).kind, Kind::Timeout);
}

TEST_F(HttpClientTest, DownloadsReplaceTheFileOnlyWhenWhole) {
  QTemporaryDir dir;
  const QString target = dir.filePath("catalogue.ctg");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old contents");
  old.close();

  FakeHttpsServer server;
  server.setHandler([](const FakeRequest& r) {
    if (r.path() == "/new") return text(200, QByteArray(300000, 'n'));
    // /cut delivers 4 of 100 announced bytes and /missing gives a 404: one failure in the middle
    // of the body, one with a complete but unwanted body. Neither may touch the target.
    FakeReply cut = text(200, "part");
    cut.announced = 100;
    return r.path() == "/cut" ? cut : text(404, "no");
  });
  // Opens the file anew on each call, so it sees a replaced file. A target that had vanished would
  // read as empty and fail the comparison with the old contents.
  auto fileText = [&] {
    QFile f(target);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (const char* bad : {"/cut", "/missing"}) {
    net::HttpRequest r = request(server, bad);
    r.saveToFile = target;
    EXPECT_FALSE(net::Get(r).ok()) << bad;
    EXPECT_EQ(fileText(), "old contents") << bad;
  }
  net::HttpRequest r = request(server, "/new");
  r.saveToFile = target;
  std::int64_t lastDone = 0;
  // Capturing a local by reference works because Get returns only when the transfer is over.
  r.downloadProgress = [&](std::int64_t done, std::int64_t) { lastDone = done; };
  const net::HttpResult result = net::Get(r);
  EXPECT_TRUE(result.ok()) << result.error.toStdString();
  // A body saved to a file is not also returned in memory.
  EXPECT_TRUE(result.body.isEmpty());
  EXPECT_EQ(fileText(), QByteArray(300000, 'n'));
  EXPECT_EQ(lastDone, 300000);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

TEST_F(HttpClientTest, MultipartCarriesFieldsAndOneFileStreamedFromDisk) {
  QTemporaryDir dir;
  const QString song = dir.filePath("song one.mid");
  QFile f(song);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(200000, 'm'));
  f.close();

  FakeHttpsServer server;
  server.setHandler([](const FakeRequest&) { return text(200, "OK |12"); });
  net::MultipartForm form;
  form.fields.append(qMakePair(QStringLiteral("note"), QStringLiteral("été")));
  form.fileField = "song";
  form.filePath = song;
  form.fileName = "song one.mid";
  form.fileContentType = "audio/midi";
  net::HttpRequest r = request(server, "/zu020.php?action=upload");
  std::int64_t sent = 0, total = 0;
  r.uploadProgress = [&](std::int64_t s, std::int64_t t) { sent = s, total = t; };
  const net::HttpResult result = net::PostMultipart(r, form);
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  EXPECT_EQ(result.body, "OK |12");
  // The total counts the whole form, so the part headers, boundaries and the note field push it
  // above the 200000 bytes of the file.
  EXPECT_GT(total, 200000);
  EXPECT_EQ(sent, total);
  ASSERT_EQ(server.requests().size(), 1);
  const QList<FormPart> parts = ParseMultipart(server.requests()[0]);
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].name, "note");
  EXPECT_EQ(QString::fromUtf8(parts[0].data), QString::fromUtf8("été"));
  EXPECT_TRUE(parts[1].isFile);
  EXPECT_EQ(parts[1].fileName, "song one.mid");
  EXPECT_EQ(parts[1].contentType, "audio/midi");
  EXPECT_EQ(parts[1].data, QByteArray(200000, 'm'));

  // A file that cannot be read is reported as BadRequest before anything is sent, so the server's
  // count stays at one.
  form.filePath = dir.filePath("gone.mid");
  EXPECT_EQ(net::PostMultipart(r, form).kind, Kind::BadRequest);
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, CancelFromAnotherThreadStopsTheTransfer) {
  FakeHttpsServer server;
  server.setHandler([](const FakeRequest&) {
    FakeReply r;
    r.neverAnswer = true;
    return r;
  });
  // The time-out is a hundred times the 200 ms before the cancel, so the two endings cannot be
  // confused.
  net::HttpRequest r = request(server, "/hang", 20000);
  r.cancel = net::MakeCancelFlag();
  // The thread takes its own copy of the flag handle and does not touch the request, which Get is
  // using meanwhile.
  std::thread canceller([flag = r.cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    flag->store(true);
  });
  EXPECT_EQ(net::Get(r).kind, Kind::Cancelled);
  // Destroying a thread that is still joinable ends the program. The check above is an EXPECT, so
  // even a failure gets here.
  canceller.join();
}

TEST_F(HttpClientTest, AsyncAnswersAreQueuedBackAndDroppedWithTheirContext) {
  FakeHttpsServer server;
  server.setHandler([](const FakeRequest&) { return text(200, "later"); });
  QObject context;
  std::optional<net::HttpResult> answer;
  net::GetAsync(request(server, "/a"), &context, [&](const net::HttpResult& r) { answer = r; });
  EXPECT_FALSE(answer.has_value());  // never on the caller's stack
  ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->body, "later");

  bool called = false;
  auto* gone = new QObject;
  net::GetAsync(request(server, "/b"), gone, [&](const net::HttpResult&) { called = true; });
  // The context dies before this thread runs its event loop again, so the answer has nobody left
  // to be delivered to.
  delete gone;
  // A condition that is never true turns WaitFor into 300 ms of event processing, time for a stray
  // callback to show itself.
  WaitFor([] { return false; }, 300);
  EXPECT_FALSE(called);

  std::optional<bool> reached;
  net::TcpConnectTestAsync("127.0.0.1", server.port(), 2000, &context, [&](bool ok) { reached = ok; });
  ASSERT_TRUE(WaitFor([&] { return reached.has_value(); }));
  EXPECT_TRUE(*reached);
}

TEST_F(HttpClientTest, ConnectionTest) {
  FakeHttpsServer server;
  EXPECT_TRUE(net::TcpConnectTest("127.0.0.1", server.port(), 2000));
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  // As in the dead peer test, the port was just in use and now has no listener, so the probe must
  // return false.
  closed.close();
  EXPECT_FALSE(net::TcpConnectTest("127.0.0.1", port, 2000));
}
