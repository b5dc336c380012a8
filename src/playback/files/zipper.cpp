/*
 * Wraps the zip library's extraction and writing with log lines and progress. The free functions
 * set ZipProgress to 0 and then run a temporary TZipper, which keeps no state of its own. The two
 * directions report failure differently: unzipping throws FileError, while zipping catches
 * exceptions, logs them and returns false.
 */
#include "playback/files/zipper.h"

#include "platform/zip/zip_archive.h"
#include "playback/files/file_error.h"
#include "playback/messages/log.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

// The result is true whenever the call returns at all; each failure leaves as an exception.
bool TZipper::UnzipFile(const QString& archive, const QString& password, const QString& targetFolder) {
  if (!QDir().mkpath(targetFolder)) throw FileError(QStringLiteral("Cannot create folder %1").arg(targetFolder));
  zip::ExtractReport report;
  QString error;
  const bool ok = zip::extractAll(archive, password, targetFolder,
                                  [](int percent) { ZipProgress.store(std::uint8_t(percent)); }, report, error);
  // Logged before the result is looked at, so refused names reach the log even when the extraction
  // fails. A refusal alone does not raise an error here.
  for (const QString& name : report.refused) LogTag(QStringLiteral("ERROR"), QStringLiteral("zip member refused: ") + name);
  if (!ok) {
    LogTag(QStringLiteral("ERROR"), error);
    throw FileError(error);
  }
  return true;
}

bool TZipper::ZipFile(const QString& archive, const QString& password, const QStringList& files, bool storeOnly,
                      const ZipProgressSink& progress) {
  const QString error = QStringLiteral("ERROR");
  // Keeps the shared value and the caller's sink in step. The percentages are fixed marks around
  // one library call, so progress stands at 45 while the archive is being written and stays at 70
  // when that fails.
  const auto reached = [&progress](std::uint8_t percent) {
    ZipProgress.store(percent);
    if (progress) progress(percent);
  };
  try {
    LogTag(QStringLiteral("zip starting macOS native..."), {});
    // All inputs are checked before anything is written, so one missing file ends the job with an
    // existing archive untouched.
    for (const QString& f : files) {
      if (!QFileInfo(f).isFile()) {
        LogTag(error, QStringLiteral("File not found: ") + f);
        return false;
      }
    }
    // Must be asked before writing: afterwards the archive exists whether or not it replaced one.
    const bool replacing = QFileInfo::exists(archive);
    for (const QString& f : files) LogTag(QStringLiteral("zip adding..."), f);

    // The same options the zip tool would get; the password is never part of it.
    QStringList args{QStringLiteral("-j")};
    if (storeOnly) args << QStringLiteral("-0");
    // A fixed placeholder goes into the log text instead of the password. These arguments are only
    // logged; writeArchive gets the real values.
    if (!password.isEmpty()) args << QStringLiteral("(password)");
    args << archive << files;
    reached(30);
    LogTag(QStringLiteral("zip executing command..."), args.join(u' '));
    reached(45);
    QString why;
    const bool written = zip::writeArchive(archive, password, files, storeOnly, why);
    reached(70);
    LogInt(QStringLiteral("zip command exit code"), written ? 0 : 1);
    if (!written) {
      LogTag(error, why);
      LogTag(error, QStringLiteral("ZIP file was not created"));
      LogTag(error, QStringLiteral("Failed to create ZIP file"));
      return false;
    }
    if (replacing) LogTag(QStringLiteral("zip removing existing file..."), archive);
    LogTag(QStringLiteral("zip created successfully"), archive);
    reached(100);
    LogTag(QStringLiteral("zip added ALL"), {});
    return true;
  } catch (const std::exception& e) {
    LogTag(error, QStringLiteral("macOS ZIP creation failed: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

bool ExtractZipArchive(const QString& archive, const QString& password, const QString& targetFolder) {
  // UnzipFile does not reset the value itself, so without this a polling timer could still see the
  // previous job's 100.
  ZipProgress.store(0);
  return TZipper().UnzipFile(archive, password, targetFolder);
}

bool CreateZipArchive(const QString& archive, const QString& password, const QStringList& files, bool storeOnly,
                      const ZipProgressSink& progress) {
  ZipProgress.store(0);
  if (progress) progress(0);
  return TZipper().ZipFile(archive, password, files, storeOnly, progress);
}

}  // namespace zv
