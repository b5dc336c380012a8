// Where the PDF wrappers report a failed check: one "PDF EXCEPT" line each, never an exception.
#pragma once

#include <QString>

#include <functional>

namespace zv::pdf {

// The handler gets the tag "PDF EXCEPT" and the check's message; without one the line goes to qInfo.
using LogHandler = std::function<void(const QString& tag, const QString& text)>;
void setLogHandler(LogHandler handler);

void logFailure(const QString& text);

}  // namespace zv::pdf
