// Whole seconds written as minutes and seconds for the time labels.
#include "playback/messages/log.h"

#include <cstdlib>

namespace zv {
namespace {

QString twoDigits(std::int32_t v) {
  const QString digits = QString::number(std::abs(static_cast<std::int64_t>(v))).rightJustified(2, u'0');
  return v < 0 ? u'-' + digits : digits;
}

}  // namespace

QString SecondsToMinSec(std::int32_t seconds) {
  return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

}  // namespace zv
