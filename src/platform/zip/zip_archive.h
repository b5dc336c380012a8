// Zip archives over libzip: list and read members, extract them flat into a folder, write new archives.
// Nothing here logs or shows messages; every failure comes back as a clear text for the caller.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace zv::zip {

struct Entry {
  QString name;                // as stored, folders included
  std::int64_t size = 0;       // uncompressed bytes
  bool stored = false;         // compression method "stored"
  bool encrypted = false;
};

// The entries of an archive in stored order; false with `error` set when it cannot be read.
bool listEntries(const QString& archive, QList<Entry>& entries, QString& error);

// The bytes of one member (found by its stored name); false with `error` set otherwise.
bool readEntry(const QString& archive, const QString& name, const QString& password, QByteArray& data,
               QString& error);

// The file name a member is extracted under: its last path part. Empty when the member must not be
// written at all: an absolute name, a drive letter, or a ".." part anywhere in it.
// A folder entry ("a/b/") also gives an empty name and is skipped without being refused.
QString memberFileName(const QString& memberName);
bool isFolderEntry(const QString& memberName);

struct ExtractReport {
  QStringList written;  // full paths, in archive order
  QStringList refused;  // stored names that were not written
};

// Writes every file member straight into `folder` (which must exist) under memberFileName(), each file
// through a temporary file so that a damaged member leaves nothing half written. Stops at the first
// error (wrong password, damaged data, write failure) and returns false with `error` set.
// `progress` (may be empty) gets 0..100 as the bytes go through.
bool extractAll(const QString& archive, const QString& password, const QString& folder,
                const std::function<void(int percent)>& progress, ExtractReport& report, QString& error);

// Writes a new archive holding `files` (full paths) under their file names alone, deflated or stored,
// every entry encrypted with the classic zip password when `password` is not empty. The archive is
// built under a temporary name beside it and renamed over `archive` only after libzip has written it
// completely; on any failure an existing archive is left as it was.
bool writeArchive(const QString& archive, const QString& password, const QStringList& files, bool storeOnly,
                  QString& error);

}  // namespace zv::zip
