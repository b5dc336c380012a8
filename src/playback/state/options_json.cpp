// Typed reads of one member of a parsed JSON object, falling back to a default, and the schema number.
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/text/json_text_writer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace zv {

std::int64_t GetJsonInt(const QJsonObject& object, const QString& key, std::int64_t defaultValue) {
  const QJsonValue v = object.value(key);
  if (!v.isDouble()) return defaultValue;
  const double d = v.toDouble();
  // A fraction, or a number no 64-bit integer holds, is a wrong value for an integer: the default stays.
  if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return defaultValue;
  return static_cast<std::int64_t>(d);
}

bool GetJsonBool(const QJsonObject& object, const QString& key, bool defaultValue) {
  const QJsonValue v = object.value(key);
  return v.isBool() ? v.toBool() : defaultValue;
}

double GetJsonFloat(const QJsonObject& object, const QString& key, double defaultValue) {
  const QJsonValue v = object.value(key);
  return v.isDouble() ? v.toDouble() : defaultValue;
}

QString GetJsonString(const QJsonObject& object, const QString& key, const QString& defaultValue) {
  const QJsonValue v = object.value(key);
  if (v.isString()) return v.toString();
  if (v.isDouble()) return JsonNumberText(v.toDouble());
  return defaultValue;
}

int SchemaVersionToInt(const QString& text) {
  QStringList parts;
  SplitDelimited(u'.', text, parts);
  if (parts.size() != 3) return 0;
  const QString joined = parts[0].rightJustified(2, u'0') + parts[1] + parts[2].rightJustified(2, u'0');
  bool ok = false;
  const int n = joined.toInt(&ok);
  return ok ? n : 0;
}

}  // namespace zv
