#include "playback/whole_file.h"

#include "playback/file_error.h"

#include <QFile>
#include <QSaveFile>

namespace zv {

QByteArray ReadWholeFile(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly))
    throw FileError(QStringLiteral("Cannot open %1: %2").arg(fileName, f.errorString()));
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw FileError(QStringLiteral("Cannot read %1: %2").arg(fileName, f.errorString()));
  return bytes;
}

void ReplaceFileContents(const QString& fileName, const QByteArray& bytes) {
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(fileName, f.errorString()));
}

}  // namespace zv
