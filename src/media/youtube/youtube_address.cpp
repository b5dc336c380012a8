/*
 * Takes video codes apart and builds the addresses made from them, keeping no state of its own.
 * SplitYtbCode separates id and tail and settles the start second; YtbPageUrl takes that result
 * and encodes it piece by piece, so it expects the parts still unencoded. The search encoding and
 * the thumbnail address stand apart from that path.
 */
#include "media/youtube/youtube_address.h"

#include "library/web/web_service_settings.h"
#include "media/youtube/youtube_state.h"

#include <QStringList>
#include <QUrl>

namespace zv {
namespace {

QString encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

}  // namespace

TYtbStart SplitYtbCode(const QString& code, int startPositionMs) {
  TYtbStart s;
  const qsizetype q = code.indexOf(u'?');
  if (q >= 0) {
    s.id = code.left(q);
    s.tail = u'&' + code.mid(q + 1);
    bool ok = false;
    // For "abc?start=90" the tail is "&start=90" and the number read is 90; a tail of "&t=90"
    // leaves nothing to convert and gives 0.
    const int n = s.tail.mid(7, 255).toInt(&ok);
    s.startSeconds = ok ? n : 0;
  } else {
    s.id = code;
  }
  if (startPositionMs > 0) {
    s.startSeconds = startPositionMs / 1000;
    const QString start = QStringLiteral("&start=") + QString::number(s.startSeconds);
    const qsizetype at = s.tail.indexOf(QStringLiteral("&start="));
    if (at < 0) {
      s.tail += start;
    } else {
      const qsizetype end = s.tail.indexOf(u'&', at + 1);
      // Only the value is exchanged: at 90000 ms "&start=5&x=1" becomes "&start=90&x=1".
      s.tail = s.tail.left(at) + start + (end < 0 ? QString() : s.tail.mid(end));
    }
  }
  return s;
}

QString YtbPageUrl(const TYtbStart& start) {
  QString tail;
  for (const QString& pair : start.tail.split(u'&')) {
    if (pair.isEmpty()) continue;
    // Only the first "=" separates key from value; a later one is encoded as %3D.
    const qsizetype eq = pair.indexOf(u'=');
    tail += u'&' + (eq < 0 ? encoded(pair) : encoded(pair.left(eq)) + u'=' + encoded(pair.mid(eq + 1)));
  }
  return WebServiceUrl(QStringLiteral("/youtube_android_view.php?id=")) + encoded(start.id) + tail;
}

QString YtbUrlEncode(const QString& text) {
  QString out;
  for (const char c : text.toUtf8()) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
        QByteArrayView("@!$'()*-._").contains(c))
      out += QChar(b);
    else if (b == ' ')
      out += u'+';
    else
      out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

QString YtbDefaultThumbnail(const QString& id) {
  return YtbPictureHost + QStringLiteral("/vi/") + encoded(id.section(u'?', 0, 0)) + QStringLiteral("/default.jpg");
}

}  // namespace zv
