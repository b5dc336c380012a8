// The web helpers over the platform's HTTPS client and QCryptographicHash.
#include "playback/text/web_helpers.h"

#include "platform/net/http_client.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/text/text_decoding.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>

#include <atomic>

namespace zv {

namespace {

// Atomic, since requests are built on worker threads as well as the GUI thread.
std::atomic<int> gTimeoutMs{30000};

// Guards SipConstant(), which returns a reference: hold this lock for as long as the reference is
// used.
QMutex& SipMutex() {
  static QMutex m;
  return m;
}
QString& SipConstant() {
  static QString c = QStringLiteral("ZV0TESTSIGN00");
  return c;
}

// The timeout is read when the request is built, so a later change affects only later requests.
net::HttpRequest RequestFor(const QString& url) {
  net::HttpRequest r;
  r.url = QUrl(url);
  r.timeoutMs = WebRequestTimeoutMs();
  return r;
}

// Failures come back as ordinary text, so callers must compare the reply with "-1" and "-2" before
// using it. HttpGetString raises instead.
QString ReplyAsString(const net::HttpResult& result) {
  if (result.ok()) return QString::fromUtf8(result.body);
  if (result.kind == net::HttpResult::Kind::HttpStatus) {
    LogTag(QStringLiteral("ERR -1 : GetURLAsString"), result.error);
    return QStringLiteral("-1");
  }
  LogTag(QStringLiteral("ERR -2 : GetURLAsString"), result.error);
  return QStringLiteral("-2");
}

}  // namespace

// Zero and negative values become 1 ms.
void SetWebRequestTimeoutMs(int milliseconds) { gTimeoutMs.store(std::max(1, milliseconds)); }
int WebRequestTimeoutMs() { return gTimeoutMs.load(); }

void SetSipSigningConstant(const QString& constant) {
  QMutexLocker lock(&SipMutex());
  SipConstant() = constant;
}

QString GetURLAsString(const QString& url) { return ReplyAsString(net::Get(RequestFor(url))); }

void GetURLAsStringLater(const QString& url, QObject* context, std::function<void(const QString& reply)> done) {
  // Failures reach `done` too, as the same "-1" and "-2" texts.
  net::GetAsync(RequestFor(url), context,
                [done = std::move(done)](const net::HttpResult& result) { done(ReplyAsString(result)); });
}

QString HttpGetString(const QString& url) {
  const net::HttpResult result = net::Get(RequestFor(url));
  if (!result.ok()) throw WebHelperError(result.error);
  return QString::fromUtf8(result.body);
}

bool DownloadToFile(const QString& url, const QString& fileName) {
  net::HttpRequest request = RequestFor(url);
  request.saveToFile = fileName;
  const net::HttpResult result = net::Get(request);
  if (!result.ok()) LogTag(QStringLiteral("DownloadToFile"), result.error);
  return result.ok();
}

QString MD5OfString(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // Works per UTF-16 unit, so a character beyond the BMP adds two "?". MakeSipParam builds on this
  // digest, so a change here changes the signature as well.
  for (const QChar c : text) bytes.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString MD5OfFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Md5);
  // Reading in 1 MiB blocks keeps memory use constant however large the file is.
  QByteArray block(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = file.read(block.data(), block.size());
    // A read error part-way gives an empty text, never the digest of a part.
    if (n < 0) return {};
    if (n == 0) break;
    hash.addData(QByteArrayView(block.constData(), n));
  }
  return QString::fromLatin1(hash.result().toHex().toUpper());
}

int VersionNumber(const QString& text, bool useOwnVersion) {
  if (useOwnVersion) return SchemaVersionToInt(ProgramVersionText);
  // Everything but the digits is dropped, so "1.2.10" reads as 1210.
  QString digits;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  bool ok = false;
  const int value = digits.toInt(&ok);
  // Reached when there are no digits, and also when the number is too large for an int.
  if (!ok) throw WebHelperError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
  return value;
}

// The text must be a whole number of 0 or more, otherwise the result is empty. The digest covers
// the text as passed, not the parsed number, so "7" and "007" give different digests.
QString MakeSipParam(const QString& text) {
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok);
  if (!ok || number < 0) return {};
  QString constant;
  {
    // Held just for the copy, so hashing runs outside the lock.
    QMutexLocker lock(&SipMutex());
    constant = SipConstant();
  }
  const QString digest = MD5OfString(text + constant);
  // 123 is padded to "00000123", which puts "0000" before the digest and "0123" after it. With
  // more than 8 digits the middle ones appear only through the digest.
  const QString padded = QString::number(number).rightJustified(8, QLatin1Char('0'));
  return QStringLiteral("sip=") + padded.left(4) + digest + padded.right(4);
}

QString MakeValidFileName(const QString& name) {
  // The blank is in the set so that it counts as part of a run, and "*" so that one in the name
  // can't be mistaken for the marker used below.
  static const QString kRefused = QStringLiteral("\t\n\r \"*/:<>?\\|");
  QString out = name;
  for (int i = 0; i < out.size(); ++i) {
    if (!kRefused.contains(out[i])) continue;
    // The first character of a run becomes a blank and the rest become "*", which are removed
    // afterwards: "a:?b" turns into "a *b" and then "a b".
    const bool blank = i == 0 || (out[i - 1] != QLatin1Char(' ') && out[i - 1] != QLatin1Char('*'));
    out[i] = blank ? QLatin1Char(' ') : QLatin1Char('*');
  }
  out.remove(QLatin1Char('*'));
  while (out.startsWith(QLatin1Char(' '))) out.remove(0, 1);
  while (out.endsWith(QLatin1Char(' '))) out.chop(1);
  if (out.isEmpty()) throw WebHelperError(QStringLiteral("File name is emplty, cannot save this file: ") + name);
  return out;
}

int CountFileLines(const QString& fileName) {
  try {
    QString text = LoadTextFileAutoEncoding(fileName);
    if (text.isEmpty()) return 0;
    // CR LF pairs go first, otherwise each would count as two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int lines = static_cast<int>(text.count(QLatin1Char('\n')));
    // A last line without a line end still counts: "a\nb" has 2 lines, "a\n" has 1.
    if (!text.endsWith(QLatin1Char('\n'))) ++lines;
    return lines;
  } catch (...) {
    return 0;
  }
}

}  // namespace zv
