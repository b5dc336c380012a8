/*
 * Picks the MP3 and CD+G members of a zip by the end of their names and unpacks them to fixed
 * paths that carry the player slot. CdgZipMemberKind stops at the names, while checkCdgZipFile
 * also writes the files; both use the same member search, so they choose the same members.
 */
#include "playback/start/cdg_zip.h"

#include "platform/zip/zip_archive.h"
#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/services/lyrics_services.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"

#include <QDir>
#include <QFile>

namespace zv {

namespace {

QString slotTempPath(const char* extension) {
  return QDir(LocalPath).filePath(QStringLiteral("temp_%1.%2").arg(CurrentPlayerSlot).arg(QLatin1String(extension)));
}

// The first file member whose name ends in `suffix` (upper case); empty when none.
QString firstMemberEndingIn(const QList<zip::Entry>& entries, const QString& suffix) {
  // The first match in listing order wins. The suffix has no dot, so a member named "SONGMP3"
  // matches too.
  for (const zip::Entry& e : entries)
    if (!zip::isFolderEntry(e.name) && e.name.toUpper().endsWith(suffix)) return e.name;
  return {};
}

// The member's bytes into `target`, replaced only once they are all written.
bool unpackMember(const QString& zip, const QString& member, const QString& target, QString& error) {
  QByteArray data;
  if (!zip::readEntry(zip, member, QString(), data, error)) return false;
  try {
    ReplaceScratchFile(target, data);
  } catch (const FileError& e) {
    // A write failure is turned into the same false-with-reason result as a read failure, so
    // callers handle one kind of error.
    error = e.message();
    return false;
  }
  return true;
}

}  // namespace

QString CdgZipTempMp3Path() { return slotTempPath("mp3"); }
QString CdgZipTempCdgPath() { return slotTempPath("cdg"); }

int CdgZipMemberKind(const QString& zip, QString* error) {
  QList<zip::Entry> entries;
  QString why;
  if (!zip::listEntries(zip, entries, why)) {
    if (error) *error = why;
    return 0;
  }
  // The MP3 is tested first: a zip with graphics alone counts as 0.
  if (firstMemberEndingIn(entries, QStringLiteral("MP3")).isEmpty()) return 0;
  return firstMemberEndingIn(entries, QStringLiteral("CDG")).isEmpty() ? 1 : 2;
}

int checkCdgZipFile(const QString& zip, QString* error) {
  // The reader is closed first because the file it has open may be the one deleted below.
  Lyrics().CloseCdg();
  const QString mp3 = CdgZipTempMp3Path(), cdg = CdgZipTempCdgPath();
  LogTag(QStringLiteral("checkCdgZipFile"), mp3 + QStringLiteral(" | ") + cdg);
  QFile::remove(mp3);
  // Without this, graphics left by an earlier zip in this slot would sit beside an MP3 that came
  // without any.
  QFile::remove(cdg);
  QDir().mkpath(LocalPath);

  QString why;
  auto fail = [&](int result) {
    LogTag(QStringLiteral("checkCdgZipFile"), why);
    if (error) *error = why;
    return result;
  };
  QList<zip::Entry> entries;
  if (!zip::listEntries(zip, entries, why)) return fail(0);
  const QString mp3Member = firstMemberEndingIn(entries, QStringLiteral("MP3"));
  // No reason is set here, which lets the caller tell a zip without an MP3 from one that could not
  // be read.
  if (mp3Member.isEmpty()) return 0;
  if (!unpackMember(zip, mp3Member, mp3, why)) return fail(0);
  const QString cdgMember = firstMemberEndingIn(entries, QStringLiteral("CDG"));
  if (cdgMember.isEmpty()) return 1;
  // Damaged graphics still leave a song that plays.
  if (!unpackMember(zip, cdgMember, cdg, why)) return fail(1);
  return 2;
}

}  // namespace zv
