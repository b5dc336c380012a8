/*
 * Reads files whole or in part, replaces them in one step, and sets damaged ones aside. Open, read
 * and write failures become a FileError with the file's name and Qt's error text, while
 * KeepDamagedFile logs and returns false.
 */
#include "playback/whole_file.h"

#include "playback/file_error.h"
#include "playback/log.h"

#include <QFile>
#include <QSaveFile>

namespace zv {

namespace {

void openForReading(QFile& f) {
  if (!f.open(QIODevice::ReadOnly))
    throw FileError(QStringLiteral("Cannot open %1: %2").arg(f.fileName(), f.errorString()));
}

// QFile returns whatever bytes it got even after a failure, so the error state is tested after the
// read.
QByteArray checked(QFile& f, QByteArray bytes) {
  if (f.error() != QFileDevice::NoError)
    throw FileError(QStringLiteral("Cannot read %1: %2").arg(f.fileName(), f.errorString()));
  return bytes;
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
  // A range outside the file is empty, not an error. One running past the end is cut: 50 bytes
  // from 90 of 100 give 10.
  if (from < 0 || length <= 0 || from >= f.size()) return {};
  if (!f.seek(from)) return checked(f, {});
  return checked(f, f.read(length));
}

void ReplaceFileContents(const QString& fileName, const QByteArray& bytes) {
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw FileError(QStringLiteral("Cannot write %1: %2").arg(fileName, f.errorString()));
}

bool KeepDamagedFile(const QString& fileName, const QString& tag) {
  const QString bad = fileName + QStringLiteral(".bad");
  // QFile::rename does not overwrite, so an earlier .bad copy is removed first.
  QFile::remove(bad);
  if (QFile::rename(fileName, bad)) {
    LogTag(tag, QStringLiteral("damaged file kept as ") + bad);
    return true;
  }
  LogTag(tag, QStringLiteral("cannot keep damaged file ") + fileName);
  return false;
}

}  // namespace zv
