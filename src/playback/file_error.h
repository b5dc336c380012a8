// The error the file, block and archive helpers raise when a file cannot be read or written.
#pragma once

#include <QString>
#include <stdexcept>

namespace zv {

class FileError : public std::runtime_error {
public:
  explicit FileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

private:
  QString message_;
};

}  // namespace zv
