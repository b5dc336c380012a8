// A compact JSON text writer for files that must be byte-exact: members in the order written, no spaces,
// every character outside printable ASCII as an upper-case \u escape, and "/" escaped as "\/".
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zv {

class JsonTextWriter {
public:
  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(const QString& name);  // the member name of the next value inside an object
  void value(bool v);
  void value(std::int64_t v);
  void value(float v);
  void value(const QString& v);
  const QByteArray& text() const { return out_; }

private:
  void separate();
  void open(char bracket);
  void close(char bracket);
  void appendString(const QString& s);
  QByteArray out_;
  bool needComma_ = false;
};

// Shortest text that reads back as the same number ("1", "1.5", "1e+20").
QString JsonNumberText(double v);
QString JsonNumberText(float v);

}  // namespace zv
