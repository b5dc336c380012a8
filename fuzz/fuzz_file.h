// The fuzz input as a file, for readers that take a path: one file per process in a memory-backed folder,
// removed when the run ends.
#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace zv::fuzz {

inline QString inputFile(const char* suffix) {
  const QString dir = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  return QStringLiteral("%1/zv-fuzz-%2%3").arg(dir).arg(::getpid()).arg(QLatin1String(suffix));
}

inline QString writeInput(const char* suffix, const std::uint8_t* data, std::size_t size) {
  // The files this process wrote, and what a reader kept of them, go at exit.
  static struct Written {
    QSet<QString> paths;
    ~Written() {
      for (const QString& p : paths) QFile::remove(p), QFile::remove(p + QStringLiteral(".bad"));
    }
  } written;
  const QString path = inputFile(suffix);
  written.paths.insert(path);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reinterpret_cast<const char*>(data), qint64(size));
  return path;
}

}  // namespace zv::fuzz
