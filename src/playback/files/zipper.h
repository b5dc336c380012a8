// The player's zip archives: extracting packages into a folder and writing archives from a list of files,
// with or without the classic zip password, with progress for the windows that zip on a worker thread.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

namespace zv {

// Percent of the running zip or unzip; written by the worker, polled by a GUI timer. Shared by all jobs.
inline std::atomic<std::uint8_t> ZipProgress{0};

// Gets each value the writing of one archive gives ZipProgress, on the thread that zips.
using ZipProgressSink = std::function<void(int percent)>;

class TZipper {
public:
  // Extracts every file member straight into targetFolder (created when missing), under its file name;
  // members whose names would leave the folder are refused and logged. Raises FileError on a wrong
  // password, a damaged archive or a write error.
  bool UnzipFile(const QString& archive, const QString& password, const QString& targetFolder);

  // Writes a new archive of `files` (full paths) under their file names, stored or deflated, encrypted
  // when `password` is not empty. An existing archive is replaced only by a completely written one.
  // False (and a log line) when a file is missing or the archive cannot be written; never raises.
  bool ZipFile(const QString& archive, const QString& password, const QStringList& files, bool storeOnly,
               const ZipProgressSink& progress = {});
};

// ZipProgress := 0, then TZipper::UnzipFile; errors pass through.
bool ExtractZipArchive(const QString& archive, const QString& password, const QString& targetFolder);
// ZipProgress := 0, then TZipper::ZipFile.
bool CreateZipArchive(const QString& archive, const QString& password, const QStringList& files, bool storeOnly,
                      const ZipProgressSink& progress = {});

}  // namespace zv
