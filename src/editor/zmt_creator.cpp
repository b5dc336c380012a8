/*
 * Writes the package header, hands the tracks and the header to a zip job and moves the finished
 * file over the target. The outcome comes through done, with an empty string for a failure.
 */
#include "editor/zmt_creator.h"

#include "editor/zmt_zip_job.h"
#include "playback/files/file_error.h"
#include "playback/messages/log.h"
#include "playback/players/zmt_package.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace zv {

QString ZmtTargetName(const QString& chosen) {
  const QFileInfo info(chosen);
  const QString suffix = info.suffix();
  // Cuts the suffix together with its dot: "a.b.wav" becomes "a.b.zmt".
  const QString base = suffix.isEmpty() ? chosen : chosen.left(chosen.size() - suffix.size() - 1);
  return base + QStringLiteral(".zmt");
}

void createZmtFile(const Tzmt& Header, const QStringList& Files, const QString& Target,
                   std::function<void(const QString& written)> done) {
  QString headerPath;
  try {
    headerPath = WriteZmtHeader(Header);
  } catch (const FileError& e) {
    LogTag(QStringLiteral("ERROR"), e.message());
  }
  if (headerPath.isEmpty()) {
    done({});
    return;
  }
  auto job = std::make_shared<TZmtZipJob>();
  job->zmtFiles = Files;
  job->zmtFiles << headerPath;
  // The zip is built in the target's own folder, since a rename works only within one file system.
  job->fileName = Target + QStringLiteral(".zip");
  StartZmtZip(job, [Target, done = std::move(done)](const TZmtZipJob& finished) {
    // An empty tValue counts as a failure even when the file exists.
    if (finished.tValue.isEmpty() || !QFileInfo(finished.fileName).isFile()) {
      done({});
      return;
    }
    LogTag(QStringLiteral("Renaming in .zmt"), Target);
    // rename(2) replaces an old package in one step; it stays as it was when this fails.
    if (std::rename(QFile::encodeName(finished.fileName).constData(), QFile::encodeName(Target).constData()) != 0) {
      LogTag(QStringLiteral("ERROR"), QStringLiteral("Cannot rename ") + finished.fileName);
      QFile::remove(finished.fileName);
      done({});
      return;
    }
    done(Target);
  });
}

}  // namespace zv
