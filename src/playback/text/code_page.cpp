#include "playback/text/code_page.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace zv {
namespace {

// The five bytes Windows-1252 leaves undefined stand for the C1 controls of the same number, as on the
// system the files come from, so that they survive a read and a write unchanged.
bool isUndefinedByte(unsigned v) { return v == 0x81 || v == 0x8d || v == 0x8f || v == 0x90 || v == 0x9d; }

class Converter {
public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; at each sequence iconv refuses, `onInvalid` appends a replacement to `out`
  // and returns how many input bytes it stood for.
  template <typename OnInvalid>
  QByteArray run(const char* in, size_t inLeft, size_t outPerInByte, OnInvalid onInvalid) {
    QByteArray out(qsizetype(inLeft * outPerInByte + 8), Qt::Uninitialized);
    char* src = const_cast<char*>(in);
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (inLeft > 0) {
      if (iconv(cd_, &src, &inLeft, &dst, &dstLeft) != size_t(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) break;
      const size_t used = std::min(inLeft, onInvalid(reinterpret_cast<const unsigned char*>(src), inLeft, dst));
      src += used;
      inLeft -= used;
      dstLeft = size_t(out.size()) - size_t(dst - out.data());
    }
    out.truncate(qsizetype(dst - out.data()));
    return out;
  }

private:
  iconv_t cd_;
};

size_t utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

QByteArray ToCodePageBytes(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  Converter cv("WINDOWS-1252", "UTF-8");
  if (!cv.ok()) return text.toLatin1();
  return cv.run(utf8.constData(), size_t(utf8.size()), 1, [](const unsigned char* p, size_t left, char*& dst) {
    const size_t len = std::min(left, utf8SequenceLength(p[0]));
    const unsigned cp = len == 2 ? ((p[0] & 0x1fu) << 6) | (p[1] & 0x3fu) : 0;
    *dst++ = isUndefinedByte(cp) ? char(cp) : '?';
    return len;
  });
}

QString FromCodePageBytes(const char* data, qsizetype size) {
  if (size <= 0) return {};
  // Each byte stands for one character: a table made once through the converter spares opening one for
  // every text (a list or an interchange file decodes thousands).
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    Converter cv("UTF-8", "WINDOWS-1252");
    for (unsigned b = 0; b < 256; ++b) {
      t[b] = char16_t(b);
      if (!cv.ok()) continue;
      const char in = char(b);
      const QString one = QString::fromUtf8(cv.run(&in, 1, 3, [](const unsigned char* p, size_t, char*& dst) {
        const unsigned v = p[0];
        *dst++ = char(0xc0 | (v >> 6));  // U+0080..U+00FF in two bytes
        *dst++ = char(0x80 | (v & 0x3f));
        return size_t(1);
      }));
      if (one.size() == 1) t[b] = one[0].unicode();
    }
    return t;
  }();
  QString out(size, Qt::Uninitialized);
  QChar* to = out.data();
  for (qsizetype i = 0; i < size; ++i) to[i] = QChar(table[static_cast<unsigned char>(data[i])]);
  return out;
}

}  // namespace zv
