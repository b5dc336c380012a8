/*
 * Copies a whole folder tree of settings files between StoreFolder and a "ZONVALE.ZVS" folder, in
 * either direction. IMPORT_EXPORT_ZvS works out source and target and, when the target already
 * exists, puts a question first; copyStore then runs the copy, shows the count and calls the
 * callback.
 */
#include "library/files/zvs_store_copy.h"

#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

namespace zv {
namespace {

const QString kZvsFolder = QStringLiteral("/ZONVALE.ZVS");

// Every file under `source` into the same place under `target`; false when one could not be written.
bool copyTree(const QString& source, const QString& target) {
  bool ok = QDir().mkpath(target);
  QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  const QDir from(source);
  while (it.hasNext()) {
    const QString file = it.next();
    // The path below the source is kept: "sub/a.zvs" under the source becomes target +
    // "/sub/a.zvs". Its folder is made first, as QSaveFile creates no folders.
    const QString to = target + QLatin1Char('/') + from.relativeFilePath(file);
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile in(file);
    QSaveFile out(to);
    // QSaveFile puts the new file in place only at commit(), so a read or write that fails before
    // it leaves an existing target file unchanged.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 ||
        !out.commit()) {
      LogTag(QStringLiteral("IMPORT_EXPORT_ZvS"), QStringLiteral("cannot copy ") + file + QStringLiteral(" to ") + to);
      ok = false;
    }
  }
  return ok;
}

// Counts the files in subfolders too, including those the target held before, since copyTree
// deletes nothing.
int countFiles(const QString& folder) {
  int n = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++n;
  }
  return n;
}

void copyStore(const QString& source, const QString& target, const std::function<void(bool)>& done) {
  copyTree(source, target);
  ShowInfoMessage(QString::number(countFiles(target) - 1) + QStringLiteral(" .ZVS copied."));
  if (done) done(true);
}

}  // namespace

void IMPORT_EXPORT_ZvS(const QString& Folder, bool Import, std::function<void(bool copied)> done) {
  QString folder = Folder;
  // The user may pick the ZONVALE.ZVS folder itself: "/media/ZONVALE.ZVS" becomes "/media", so the
  // name is not appended twice.
  folder.remove(kZvsFolder);
  const QString source = Import ? folder + kZvsFolder : StoreFolder;
  const QString target = Import ? StoreFolder : folder + kZvsFolder;
  if (!QFileInfo(target).isDir()) {
    copyStore(source, target, done);
    return;
  }
  const QString question = Messages[78].isEmpty()
                               ? QStringLiteral("A path with ZVS files already exists. Replace all .ZVS files?")
                               : Messages[78];
  // Captured by value, because the answer may come after this function has returned.
  AskYesNoLater(Shell().DialogParent(), question, [source, target, done](bool yes) {
    if (yes) {
      copyStore(source, target, done);
    } else if (done) {
      done(false);
    }
  });
}

}  // namespace zv
