/*
 * Packs a list of files into a temporary archive beside the target and renames it over the target
 * as the last step, so the target keeps its old content until the new archive is complete. The
 * list is checked in full before anything is created on disk. addFile only registers an entry with
 * its method and encryption; libzip reads and packs the data inside zip_close, so a file that
 * turns unreadable can first show up there.
 */
#include "zip_archive.h"
#include "zip_handle.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cstdio>

namespace zv::zip {

namespace {

// A name beside the archive that does not exist yet, so that rename() stays on one file system.
QString temporaryNameBeside(const QString& archive) {
  for (;;) {
    const QString candidate = archive + QStringLiteral(".part-%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                       QLatin1Char('0'));
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

bool addFile(zip_t* za, const QString& path, const QByteArray& password, bool storeOnly, QString& error) {
  const QString entryName = QFileInfo(path).fileName();
  // Length -1 takes the file from offset 0 through its end.
  zip_source_t* src = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
  if (!src) {
    error = QStringLiteral("Cannot read %1: %2").arg(path, detail::archiveError(za));
    return false;
  }
  const zip_int64_t index = zip_file_add(za, entryName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // zip_file_add takes over the source only when it succeeds; after a failure it is still ours
    // to free.
    zip_source_free(src);
    error = QStringLiteral("Cannot add %1: %2").arg(path, detail::archiveError(za));
    return false;
  }
  const auto i = zip_uint64_t(index);
  // Flag 0 leaves the compression level to libzip. With an empty password the encryption call is
  // skipped and the entry stays plain.
  if (zip_set_file_compression(za, i, storeOnly ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0 ||
      (!password.isEmpty() && zip_file_set_encryption(za, i, ZIP_EM_TRAD_PKWARE, password.constData()) != 0)) {
    error = QStringLiteral("Cannot add %1: %2").arg(path, detail::archiveError(za));
    return false;
  }
  return true;
}

}  // namespace

bool writeArchive(const QString& archive, const QString& password, const QStringList& files, bool storeOnly,
                  QString& error) {
  if (files.isEmpty()) {
    error = QStringLiteral("No files to put into %1").arg(archive);
    return false;
  }
  // Entries carry no folder, and libzip keeps one entry per name: two files of one name cannot both go in.
  QSet<QString> names;
  for (const QString& f : files) {
    if (!QFileInfo(f).isFile()) {
      error = QStringLiteral("File not found: %1").arg(f);
      return false;
    }
    const QString n = QFileInfo(f).fileName();
    if (names.contains(n)) {
      error = QStringLiteral("Two files named %1 cannot both go into one archive").arg(n);
      return false;
    }
    names.insert(n);
  }

  const QString temp = temporaryNameBeside(archive);
  int code = 0;
  // ZIP_EXCL makes the open fail when the name was taken after temporaryNameBeside looked, so no
  // existing file is written over.
  detail::ArchiveHandle za(zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &code));
  if (!za.get()) {
    error = QStringLiteral("Cannot create %1: %2").arg(temp, detail::errorText(code));
    return false;
  }
  const QByteArray pw = password.toUtf8();
  for (const QString& f : files)
    if (!addFile(za.get(), f, pw, storeOnly, error)) return false;

  // A failed zip_close leaves the archive open: the handle still owns it and its error text can
  // still be read.
  if (zip_close(za.get()) != 0) {
    error = QStringLiteral("Cannot write %1: %2").arg(archive, detail::archiveError(za.get()));
    QFile::remove(temp);
    return false;
  }
  za.release();  // closed and freed by zip_close
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(archive).constData()) != 0) {
    error = QStringLiteral("Cannot replace %1").arg(archive);
    QFile::remove(temp);
    return false;
  }
  return true;
}

}  // namespace zv::zip
