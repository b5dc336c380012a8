#include "playback/files/whole_file.h"

#include "playback/files/file_error.h"
#include "playback/messages/log.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

void openForReading(QFile& f) {
  if (!f.open(QIODevice::ReadOnly)) {
    const int error = errno;
    throw FileError(QStringLiteral("Cannot open %1: %2").arg(f.fileName(), f.errorString()), error);
  }
}

QByteArray checked(QFile& f, QByteArray bytes) {
  if (f.error() != QFileDevice::NoError) {
    const int error = errno;
    throw FileError(QStringLiteral("Cannot read %1: %2").arg(f.fileName(), f.errorString()), error);
  }
  return bytes;
}

[[noreturn]] void writeFailed(const QString& fileName, int error) {
  throw FileError(QStringLiteral("Cannot write %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(error))),
                  error);
}

}  // namespace

QByteArray ReadWholeFile(const QString& fileName) {
  QFile f(fileName);
  openForReading(f);
  return checked(f, f.readAll());
}

QByteArray ReadFileRange(const QString& fileName, qint64 from, qint64 length) {
  QFile f(fileName);
  openForReading(f);
  if (from < 0 || length <= 0 || from >= f.size()) return {};
  if (!f.seek(from)) return checked(f, {});
  // Asked for more than the file holds (a search window over a small file), the read would still take
  // the whole length in memory first.
  return checked(f, f.read(std::min(length, f.size() - from)));
}

namespace {

// Plain system calls, so that the error of the very call that failed reaches the caller.
void replaceFile(const QString& fileName, const QByteArray& bytes, bool durable) {
  const QByteArray target = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
  QByteArray temp = target + ".part-XXXXXX";  // the name DeleteLeftoverSaves knows
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) writeFailed(fileName, errno);
  struct stat old {};
  mode_t mode = 0;
  if (::stat(target.constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int error = 0;
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0 && error == 0) {
    const ssize_t n = ::write(fd, p, std::size_t(left));
    if (n < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    p += n;
    left -= n;
  }
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  // On disk before the rename: after a power cut the name holds the old bytes or the new, never a hole.
  if (durable && error == 0 && ::fdatasync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.constData(), target.constData()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.constData());
    writeFailed(fileName, error);
  }
}

}  // namespace

void ReplaceFileContents(const QString& fileName, const QByteArray& bytes) { replaceFile(fileName, bytes, true); }
void ReplaceScratchFile(const QString& fileName, const QByteArray& bytes) { replaceFile(fileName, bytes, false); }

bool KeepDamagedFile(const QString& fileName, const QString& tag) {
  const QString bad = fileName + QStringLiteral(".bad");
  QFile::remove(bad);
  if (QFile::rename(fileName, bad)) {
    LogTag(tag, QStringLiteral("damaged file kept as ") + bad);
    return true;
  }
  LogTag(tag, QStringLiteral("cannot keep damaged file ") + fileName);
  return false;
}

}  // namespace zv
