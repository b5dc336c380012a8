/*
 * Sends each failure text to the installed handler, or to Qt's info log, prefixed with the tag,
 * when none is set.
 */
#include "platform/pdf/pdf_log.h"

#include <QDebug>

namespace zv::pdf {
namespace {

LogHandler& handler() {
  static LogHandler h;
  return h;
}

}  // namespace

void setLogHandler(LogHandler h) { handler() = std::move(h); }

void logFailure(const QString& text) {
  const QString tag = QStringLiteral("PDF EXCEPT");
  if (handler()) {
    handler()(tag, text);
    return;
  }
  qInfo().noquote() << tag + QStringLiteral(" log: ") + text;
}

}  // namespace zv::pdf
