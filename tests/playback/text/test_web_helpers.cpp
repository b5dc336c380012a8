// The web helpers: digests, version numbers, the signature, file names and lines as tables; the
// fetches against the fake HTTPS service.
#include "playback/text/web_helpers.h"

#include "fake_https_server.h"
#include "../log_capture.h"
#include "../qstring_print.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::test;

namespace {

// ASSERT_TRUE returns from the function it stands in, which is why this one is void. A failure
// here marks the test as failed but does not stop the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // The marker keeps a file that can't be opened apart from one that is merely empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(WebHelpers, Md5Digests) {
  const struct {
    QString text, digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& c : cases) EXPECT_EQ(MD5OfString(c.text), c.digest) << c.text.toStdString();
  // A character outside ASCII is hashed as a question mark, so texts that differ just in such
  // characters share a digest.
  EXPECT_EQ(MD5OfString(QString::fromUtf8("caff\u00e8")), MD5OfString("caff?"));

  QTemporaryDir dir;
  EXPECT_EQ(MD5OfFile(dir.filePath("missing.bin")), "");
  WriteBytes(dir.filePath("empty.bin"), {});
  EXPECT_EQ(MD5OfFile(dir.filePath("empty.bin")), "D41D8CD98F00B204E9800998ECF8427E");
  // The 17 extra bytes make a reader with power-of-two blocks finish on a partial one.
  QByteArray big(3 * 1024 * 1024 + 17, 'x');  // crosses the block size
  WriteBytes(dir.filePath("big.bin"), big);
  EXPECT_EQ(MD5OfFile(dir.filePath("big.bin")),
            QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex().toUpper()));
}

TEST(WebHelpers, VersionsSignatureAndFileNames) {
  // The digits are joined with the dots left out, so 1.12.3 gives 1123.
  EXPECT_EQ(VersionNumber("1.12.3", false), 1123);
  EXPECT_EQ(VersionNumber("v1.2.10", false), 1210);
  // With true the text is ignored and the number from the last parse comes back, so this line
  // depends on the one above it.
  EXPECT_EQ(VersionNumber("anything", true), 1210);
  EXPECT_THROW(VersionNumber("no digits", false), WebHelperError);

  // The signature uses this constant, so it has to be set before the first MakeSipParam call.
  SetSipSigningConstant("TESTCONST0001");
  const QString sip = MakeSipParam("12345");
  EXPECT_EQ(sip, "sip=0001" + MD5OfString("12345TESTCONST0001") + "2345");
  // 4 characters of "sip=", 4 digits, 32 of the digest and 4 more digits make 44.
  EXPECT_EQ(sip.size(), 44);
  // An id with a non-digit, or an empty one, gives an empty parameter and no exception.
  EXPECT_EQ(MakeSipParam("12a45"), "");
  EXPECT_EQ(MakeSipParam(""), "");

  const struct {
    QString in, out;
  } names[] = {{"Love: Song", "Love Song"},
               {"  //My*Song??  ", "My Song"},
               {"a\t\"b\"|c", "a b c"},
               {"plain", "plain"}};
  // A run of forbidden characters and blanks shrinks to one space, and the ends are trimmed: the
  // tab and quote between a and b leave a single space.
  for (const auto& n : names) EXPECT_EQ(MakeValidFileName(n.in), n.out) << n.in.toStdString();
  // The message is compared letter by letter and must quote the name as it was passed, outer
  // blanks included, so EXPECT_THROW would not be enough.
  try {
    MakeValidFileName(" / // ");
    FAIL() << "no error";
  } catch (const WebHelperError& e) {
    EXPECT_EQ(e.message(), "File name is emplty, cannot save this file:  / // ");
  }
}

TEST(WebHelpers, CountFileLines) {
  QTemporaryDir dir;
  // A line break at the end closes the last line and does not open another, so "a\r\nb\r\n" counts
  // 2, as "a\nb" would.
  const struct {
    const char* name;
    QByteArray bytes;
    int lines;
  } cases[] = {{"empty", "", 0},      {"one", "one", 1},           {"two", "a\r\nb\r\n", 2},
               {"lf", "a\nb\nc", 3},  {"bom", "\xEF\xBB\xBFx\ny\n", 2}};
  for (const auto& c : cases) {
    WriteBytes(dir.filePath(c.name), c.bytes);
    EXPECT_EQ(CountFileLines(dir.filePath(c.name)), c.lines) << c.name;
  }
  EXPECT_EQ(CountFileLines(dir.filePath("missing")), 0);
}

TEST(WebHelpers, FetchesAgainstTheFakeService) {
  ASSERT_TRUE(Certificates().ok);
  TrustTestCa();
  // The capture has to be in place before the first fetch, because the error lines are counted
  // below.
  LogCapture log;
  FakeHttpsServer server;
  server.setHandler([](const FakeRequest& r) {
    FakeReply reply;
    if (r.path() == "/page") reply.body = QString::fromUtf8("héllo").toUtf8();
    else if (r.path() == "/slow") reply.neverAnswer = true;
    else reply.status = 404;
    return reply;
  });
  const QString base = server.baseUrl();
  EXPECT_EQ(GetURLAsString(base + "/page"), QString::fromUtf8("héllo"));
  EXPECT_EQ(HttpGetString(base + "/page"), QString::fromUtf8("héllo"));
  // "-1" means the server answered with an error status, while "-2" below means no usable answer
  // came. HttpGetString throws for the same 404.
  EXPECT_EQ(GetURLAsString(base + "/nothing"), "-1");
  EXPECT_TRUE(log.lines().filter("ERR -1 : GetURLAsString").size() == 1);
  // The .invalid domain is reserved and does not resolve, so the request fails without reaching a
  // real host.
  EXPECT_EQ(GetURLAsString("https://service.zonvale.invalid/x"), "-2");
  EXPECT_TRUE(log.lines().filter("ERR -2 : GetURLAsString").size() == 1);
  EXPECT_THROW(HttpGetString(base + "/nothing"), WebHelperError);
  // The timeout outlives this test, so the old value is put back after the short one has cut off
  // the silent path.
  const int oldTimeout = WebRequestTimeoutMs();
  SetWebRequestTimeoutMs(300);
  EXPECT_EQ(GetURLAsString(base + "/slow"), "-2");
  SetWebRequestTimeoutMs(oldTimeout);
  // These servers have no handler, but an error status would give "-1". The "-2" shows that the
  // certificate was refused first.
  for (CertKind bad : {CertKind::Untrusted, CertKind::WrongHost}) {
    FakeHttpsServer other(bad);
    EXPECT_EQ(GetURLAsString(other.baseUrl() + "/page"), "-2");
  }

  QTemporaryDir dir;
  const QString file = dir.filePath("ytbcat.ctg");
  // The old content makes it visible that a failed download leaves the existing file as it was.
  WriteBytes(file, "old");
  EXPECT_FALSE(DownloadToFile(base + "/nothing", file));
  EXPECT_EQ(ReadBytes(file), "old");
  {
    FakeHttpsServer untrusted(CertKind::Untrusted);
    EXPECT_FALSE(DownloadToFile(untrusted.baseUrl() + "/page", file));
    EXPECT_EQ(ReadBytes(file), "old");
  }
  EXPECT_TRUE(DownloadToFile(base + "/page", file));
  EXPECT_EQ(ReadBytes(file), QString::fromUtf8("héllo").toUtf8());
}
