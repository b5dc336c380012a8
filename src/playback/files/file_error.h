// The error the file, block and archive helpers raise when a file cannot be read or written.
#pragma once

#include <QString>
#include <stdexcept>

namespace zv {

class FileError : public std::runtime_error {
public:
  // osError: the errno of the system call that failed, 0 when the failure was not one.
  explicit FileError(const QString& message, int osError = 0)
      : std::runtime_error(message.toStdString()), message_(message), osError_(osError) {}
  const QString& message() const { return message_; }
  int osError() const { return osError_; }

private:
  QString message_;
  int osError_;
};

}  // namespace zv
