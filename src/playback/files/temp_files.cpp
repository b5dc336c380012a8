/*
 * Deletes files by name pattern, a whole temporary folder, or the copies an interrupted save
 * leaves behind. The three functions are independent of each other. Failed deletions raise
 * nothing: they are ignored, logged, or logged and left out of the count.
 */
#include "playback/files/temp_files.h"

#include "playback/messages/log.h"
#include "playback/state/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>

namespace zv {

void DeleteMatchingFiles(const QString& folder, const QString& mask) {
  // QDir takes an empty path as the current directory, so without this return the files there
  // would go.
  if (folder.isEmpty()) return;
  // "*.*" means every file, names without a dot included.
  const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
  const QDir dir(folder);
  const auto entries = dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& fi : entries)
    if (!fi.isDir()) QFile::remove(fi.absoluteFilePath());
}

void DeleteTempFolder() {
  if (TempFolder.isEmpty()) return;
  const std::filesystem::path path(QFile::encodeName(TempFolder).toStdString());
  std::error_code ec;
  // symlink_status does not follow links, so a TempFolder that is itself a link to a directory is
  // left alone. A missing folder ends here too, without a log line.
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return;
  std::filesystem::remove_all(path, ec);
  if (ec)
    LogMsg(QStringLiteral("Errore durante la cancellazione della directory: ") + QString::fromStdString(ec.message()));
}

int DeleteLeftoverSaves(const QStringList& folders) {
  // Each suffix needs a name before it and must end the file name: "a.mp3.part-x7Kp2Q" matches,
  // "a.mp3.part-x7K" does not.
  static const QRegularExpression leftover(
      QStringLiteral("^.+(\\.part-[0-9A-Za-z]{6}|\\.part-[0-9a-f]{8}(\\.[0-9A-Za-z]{6})?|\\.[Zz][Vv][Mm][Dd][Bb]\\.part)$"));
  int removed = 0;
  for (const QString& folder : folders) {
    if (folder.isEmpty()) continue;
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& fi : entries) {
      if (!leftover.match(fi.fileName()).hasMatch()) continue;
      const bool gone = QFile::remove(fi.absoluteFilePath());
      LogTag(QStringLiteral("Leftover save"), (gone ? QStringLiteral("deleted ") : QStringLiteral("cannot delete ")) +
                                                  fi.absoluteFilePath());
      // Adds 1 or 0, so a file that could not be deleted is logged but not counted.
      removed += gone;
    }
  }
  return removed;
}

}  // namespace zv
