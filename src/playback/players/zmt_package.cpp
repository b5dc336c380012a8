/*
 * Unpacks song packages into one shared working folder and reads or writes their header record.
 * readZmt unpacks everything and reads the header from the folder, while readZmtHeader takes it
 * from the zip and leaves the folder alone; both end in headerFromBytes. ZmtMainTrackPath points
 * into whatever the folder holds, so its package must be unpacked first and used before the next
 * unpack or WriteZmtHeader.
 */
#include "playback/players/zmt_package.h"

#include "platform/zip/zip_archive.h"
#include "playback/files/file_error.h"
#include "playback/files/temp_files.h"
#include "playback/files/whole_file.h"
#include "playback/files/zipper.h"
#include "playback/messages/log.h"
#include "playback/state/paths.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace zv {

namespace {

// Every file member must land inside the working folder under its own base name.
bool membersStayInside(const QString& package) {
  QList<zip::Entry> entries;
  QString error;
  if (!zip::listEntries(package, entries, error)) {
    LogTag(QStringLiteral("ERROR"), error);
    return false;
  }
  for (const zip::Entry& e : entries) {
    // One file member without a usable base name refuses the whole package; folder entries are
    // passed over.
    if (!zip::isFolderEntry(e.name) && zip::memberFileName(e.name).isEmpty()) {
      LogTag(QStringLiteral("ERROR"), QStringLiteral("zip member refused: ") + e.name);
      return false;
    }
  }
  return true;
}

bool unpackInto(const QString& package, const QString& folder) {
  if (QFileInfo(folder).isDir()) {
    DeleteMatchingFiles(folder, QStringLiteral("*.*"));
  } else if (!QDir().mkpath(folder)) {
    return false;
  }
  // Checked before extraction, so a refused package writes no file, though the previous package's
  // files are already deleted.
  if (!membersStayInside(package)) return false;
  try {
    return ExtractZipArchive(package, ZmtPackagePassword, folder);
  } catch (const FileError&) {
    return false;  // the zipper has logged why
  }
}

}  // namespace

// Callers must test for the empty result, since a QDir made from an empty path means the current
// directory.
QString ZmtFolder() { return TempFolder.isEmpty() ? QString() : QDir(TempFolder).filePath(QStringLiteral("zmtmp")); }

QString UnpackZmtPackage(const QString& package) {
  const QString folder = ZmtFolder();
  if (folder.isEmpty()) return {};
  if (!unpackInto(package, folder)) {
    // A failure can come after some members were written; removing the folder keeps a partial
    // package from being used.
    QDir(folder).removeRecursively();
    return {};
  }
  return QDir(folder).filePath(kZmtHeaderName);
}

QString ZmtMainTrackPath(const Tzmt& header) {
  const QString name = zip::memberFileName(header.maintrack());
  const QString folder = ZmtFolder();
  return name.isEmpty() || folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

namespace {

// The checks every header read passes: its full size and a main track that is a plain file name.
bool headerFromBytes(const QByteArray& bytes, const QString& where, Tzmt& header) {
  if (bytes.size() < Tzmt::kSize) {
    LogTag(QStringLiteral("readZmt exception"), QStringLiteral("Package header too short: ") + where);
    return false;
  }
  // Filled and checked as a local copy, so a failed check leaves the caller's header as it was.
  Tzmt read;
  std::memcpy(read.bytes.data(), bytes.constData(), read.bytes.size());
  if (zip::memberFileName(read.maintrack()).isEmpty()) {
    LogTag(QStringLiteral("readZmt exception"), QStringLiteral("Main track outside the package: ") + read.maintrack());
    return false;
  }
  header = read;
  return true;
}

}  // namespace

bool readZmt(const QString& package, Tzmt& header) {
  // The path comes back even when the package held no header file; that case shows only at the
  // read below.
  const QString path = UnpackZmtPackage(package);
  if (path.isEmpty()) return false;
  try {
    return headerFromBytes(ReadFileRange(path, 0, Tzmt::kSize), path, header);
  } catch (const FileError& e) {
    LogTag(QStringLiteral("readZmt exception"), e.message());
    return false;
  }
}

bool readZmtHeader(const QString& package, Tzmt& header) {
  QByteArray bytes;
  QString error;
  if (!zip::readEntry(package, kZmtHeaderName, ZmtPackagePassword, bytes, error)) {
    LogTag(QStringLiteral("readZmt exception"), error);
    return false;
  }
  // Drops bytes beyond the record; a shorter entry stays short and fails the size check.
  return headerFromBytes(bytes.left(Tzmt::kSize), package, header);
}

QString WriteZmtHeader(const Tzmt& header) {
  const QString folder = ZmtFolder();
  if (folder.isEmpty()) throw FileError(QStringLiteral("No temp folder for the package header"));
  // Takes sub-folders away too, which the emptying in unpackInto does not.
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) throw FileError(QStringLiteral("Cannot create folder %1").arg(folder));
  const QString path = QDir(folder).filePath(kZmtHeaderName);
  ReplaceFileContents(path, QByteArray(reinterpret_cast<const char*>(header.bytes.data()), Tzmt::kSize));
  return path;
}

}  // namespace zv
