// Compact JSON text with the escapes of the options file.
#include "playback/text/json_text_writer.h"

#include <charconv>
#include <cmath>

namespace zv {
namespace {

template <class F>
QString shortestText(F v) {
  if (!std::isfinite(v)) return QStringLiteral("0");  // JSON has no infinity or NaN
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  return QString::fromLatin1(buf, res.ptr - buf);
}

}  // namespace

QString JsonNumberText(double v) { return shortestText(v); }
QString JsonNumberText(float v) { return shortestText(v); }

// Commas are written late: a finished value only sets needComma_, and the next item writes the
// comma and clears the flag. The last item of an object or array therefore gets none.
void JsonTextWriter::separate() {
  if (needComma_) out_ += ',';
  needComma_ = false;
}

void JsonTextWriter::open(char bracket) {
  separate();
  out_ += bracket;
}

// Doesn't call separate(), which would put a comma before the bracket. The closed container counts
// as a finished value of its parent, so the flag is set here.
void JsonTextWriter::close(char bracket) {
  out_ += bracket;
  needComma_ = true;
}

// Leaves needComma_ false, so the value that follows the colon gets no comma in front.
void JsonTextWriter::key(const QString& name) {
  separate();
  appendString(name);
  out_ += ':';
}

void JsonTextWriter::value(bool v) {
  separate();
  out_ += v ? "true" : "false";
  needComma_ = true;
}

void JsonTextWriter::value(std::int64_t v) {
  separate();
  out_ += QByteArray::number(static_cast<qlonglong>(v));
  needComma_ = true;
}

void JsonTextWriter::value(float v) {
  separate();
  out_ += JsonNumberText(v).toLatin1();
  needComma_ = true;
}

void JsonTextWriter::value(const QString& v) {
  separate();
  appendString(v);
  needComma_ = true;
}

void JsonTextWriter::appendString(const QString& s) {
  static const char hex[] = "0123456789ABCDEF";
  out_ += '"';
  for (const QChar ch : s) {
    const char16_t c = ch.unicode();
    switch (c) {
      case u'"': out_ += "\\\""; continue;
      case u'\\': out_ += "\\\\"; continue;
      case u'/': out_ += "\\/"; continue;
      case u'\b': out_ += "\\b"; continue;
      case u'\t': out_ += "\\t"; continue;
      case u'\n': out_ += "\\n"; continue;
      case u'\f': out_ += "\\f"; continue;
      case u'\r': out_ += "\\r"; continue;
      default: break;
    }
    if (c < 32 || c > 127) {
      // One escape per UTF-16 code unit, so characters beyond the BMP become their surrogate pair.
      out_ += "\\u";
      out_ += hex[(c >> 12) & 0xF];
      out_ += hex[(c >> 8) & 0xF];
      out_ += hex[(c >> 4) & 0xF];
      out_ += hex[c & 0xF];
    } else {
      out_ += static_cast<char>(c);
    }
  }
  out_ += '"';
}

}  // namespace zv
