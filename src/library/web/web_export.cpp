// The export's steps on the worker thread, with its own read-only connection to the song database,
// and the upload of the service's list of files that changed.
#include "library/web/web_export.h"

#include "library/web/account_state.h"
#include "library/web/web_service_settings.h"
#include "platform/db/database.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/state/paths.h"
#include "playback/text/web_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

#include <chrono>
#include <thread>

namespace zv {

namespace {

// Runs one export from the first service check to the last uploaded file, and answers with a text
// that is either "OK" or the reason it stopped. WebExportDatabase checks login and space, stages
// files through the writers declared in the header, uploads them, then passes the service's answer
// list to SendFilesList. Control is shared with other threads through three globals: the abort
// flag they set, the running flag and the status text they read. Aborting is cooperative, so the
// worker stops at its next check and not in the middle of a step.
const QString kAborted = QStringLiteral("USER ABORTED");

// Both numbers are megabytes. The export calls it only when used is above quota: with a quota of
// 500, a reply of 500 passes and 501 gives "501 MB of 500 MB".
QString DiskFull(std::int32_t used, std::int32_t quota) {
  return QStringLiteral("Online disk is full! ") + QString::number(used) + QStringLiteral(" MB of ") +
         QString::number(quota) + QStringLiteral(" MB") + QStringLiteral("\r\n") +
         QStringLiteral("Delete all files and retry.");
}

bool Aborted() { return WebExportAbort.load(); }

// Empties the staging area (only ours: a playing song's unpacked files live elsewhere in the temp folder).
void EmptyStaging() {
  // ZipFolderZvs packs whatever .zvs files it finds, so leftovers of an earlier run would be
  // uploaded again. Creating "compat" afterwards also recreates the staging folder above it.
  QDir stage(WebSyncStagingFolder());
  stage.removeRecursively();
  QDir().mkpath(WebSyncStagingFolder() + QStringLiteral("compat"));
}

// Waits in short steps so an abort is not held up by the retry pause.
void PauseForRetry() {
  // Read once per pause. A total of 120 sleeps 50, 50 and 20 ms; a total of 0 does not sleep at
  // all.
  const int total = WebExportRetryWaitMs.load();
  for (int waited = 0; waited < total && !Aborted(); waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, total - waited)));
}

// Ties WebExportRunning to a scope, so each return and each exception in WebExportDatabase clears
// it.
struct RunningFlag {
  RunningFlag() { WebExportRunning.store(true); }
  ~RunningFlag() { WebExportRunning.store(false); }
};

}  // namespace

void AbortWebExport() { WebExportAbort.store(true); }

QString GetWebExportStatus() { return WebExportStatus.get(); }

// The outputs are zeroed before anything can fail, so they hold 0 whenever the result is false. A
// request error is logged and not passed on.
bool GetUsedWebSpace(std::int32_t& Used, std::int32_t& Quota, std::int32_t& Percent) {
  Used = Quota = Percent = 0;
  const QString code = AccountCode.get();
  if (code.isEmpty()) return false;
  QString reply;
  try {
    reply = WebUpload(QString(), QString(), SyncFolderIdOf(code), code, QStringLiteral("0"), QStringLiteral("used"));
  } catch (const WebRequestError& e) {
    LogTag(QStringLiteral("GetUsedWebSpace"), e.message());
    return false;
  }
  if (!IsOkReply(reply)) return false;
  Used = ReplyNumber(reply);
  if (Used == 1) Used = 0;
  Quota = WebService().SyncQuotaMB;
  // Capped before the percentage is computed: with a quota of 500, a reply of 620 gives 500 and
  // 100 %, and 125 gives 25 %. A quota of 0 leaves Percent at 0 and avoids the division.
  Used = std::min(Used, Quota);
  if (Quota > 0) Percent = static_cast<std::int32_t>(std::lround(double(Used) / double(Quota) * 100.0));
  return true;
}

QString SendFilesList(const QString& ListText, const QString& FolderId, const QString& Code,
                      const QSet<QString>& Allowed) {
  const QStringList lines = ListText.split(QStringLiteral("\r\n"));
  const int n = static_cast<int>(lines.size());
  const std::int32_t quota = WebService().SyncQuotaMB;
  // This starting text is what the caller gets when no file needed sending; otherwise the reply to
  // the last upload replaces it.
  QString result = QStringLiteral("OK ");
  for (int i = 0; i < n; ++i) {
    const QString& line = lines[i];
    if (line.isEmpty()) continue;
    const QStringList fields = line.split(QLatin1Char('|'));
    // value() yields an empty string for a missing field, so a short line cannot index past the
    // end.
    const QString local = fields.value(0), remote = fields.value(1), md5 = fields.value(2);
    // The whole pair is compared, so a listed file paired with a different remote folder is
    // skipped too.
    if (!Allowed.contains(local + QLatin1Char('|') + remote)) {
      // The service does not choose which local files leave the machine.
      LogTag(QStringLiteral("Web export: not listed by this export"), local);
      continue;
    }
    if (!QFileInfo(local).isFile()) continue;
    const QString tail = QStringLiteral("\r\n") + local.right(64);
    const QString head = QStringLiteral("Sending weblist ") + QString::number(i + 1) + QStringLiteral(" of ") +
                         QString::number(n);
    WebExportStatus.set(head + tail);
    // The service's checksum may use either letter case. An equal one means the service already
    // has this content, and the upload is skipped.
    if (MD5OfFile(local).compare(md5, Qt::CaseInsensitive) != 0) {
      auto progress = [&](std::int32_t percent) {
        WebExportStatus.set(head + QStringLiteral(" [") + QString::number(percent) + QStringLiteral("%]") + tail);
      };
      QString reply;
      // At most four attempts with three pauses between them, 15 seconds of waiting at the default
      // 5000 ms. A reply without "timed out", good or bad, ends the loop at once.
      for (int attempt = 1; attempt <= 4; ++attempt) {
        reply = WebUpload(local, remote, FolderId, Code, QStringLiteral("0"), QString(), progress);
        if (!reply.contains(QLatin1String("timed out")) || attempt == 4) break;
        PauseForRetry();
      }
      if (!IsOkReply(reply))
        return QStringLiteral("Error while send files list :") + QStringLiteral("\r\n") + reply +
               QStringLiteral("\r\n") + local;
      if (ReplyNumber(reply) > quota) return DiskFull(ReplyNumber(reply), quota);
      result = reply;
    }
    if (Aborted()) return kAborted;
  }
  return result;
}

QString WebExportDatabase(std::int32_t SongCount) {
  // Declared first and so destroyed last: the running flag falls only after the database
  // connection below is gone.
  RunningFlag running;
  // Clears a request left over from an earlier run, which would otherwise stop this one at its
  // first check.
  WebExportAbort.store(false);
  WebExportStatus.set(QStringLiteral("Check service"));
  const QString code = AccountCode.get();
  if (code.isEmpty()) return Messages[137];
  const QString id = SyncFolderIdOf(code);
  const TWebServiceSettings service = WebService();
  const std::int32_t quota = service.SyncQuotaMB;
  const QString zip = QStringLiteral("0");
  if (Aborted()) return kAborted;
  try {
    // Sends no file; the number in the reply is the space in use, tested before any staging work
    // is done.
    QString reply = WebUpload(QString(), QString(), id, code, zip, QStringLiteral("empty&type=root"));
    if (!IsOkReply(reply)) return reply;
    WebExportStatus.set(QStringLiteral("Check online space"));
    if (ReplyNumber(reply) > quota) return DiskFull(ReplyNumber(reply), quota);
    if (SongCount > 50000)
      return QStringLiteral("Database contains too many files, you cannot upload database greater than ") +
             QString::number(50000) + QStringLiteral(" files.");
    EmptyStaging();
    if (Aborted()) return kAborted;

    // A connection of this thread's own: Qt SQL connections belong to the thread that opened them.
    db::Database songs;
    if (!songs.open(DatabaseFilePath)) return songs.lastError();
    // SQLite then refuses writes on this connection. The setting belongs to the connection, so it
    // has to follow open().
    songs.exec(QStringLiteral("PRAGMA query_only = 1"));
    // Waits up to ten seconds for a lock held by another connection before a query fails as busy.
    songs.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));

    WebExportStatus.set(QStringLiteral("Check database entries and filesizes"));
    QSet<QString> listed;
    const std::int64_t total = BuildWebFileList(songs, &listed);
    // The total is in KB and the division drops the rest: with a quota of 500, a total of 500999
    // passes and 501000 is refused.
    if (total / 1000 > quota)
      return QStringLiteral("Database filesize is ") + QString::number(total / 1000) + QStringLiteral(" MB") +
             QStringLiteral("\r\n") + QStringLiteral("Cannot process data for more than ") + QString::number(quota) +
             QStringLiteral(" MB");
    // BuildWebFileList also returns 0 when it could not write web_input.txt, so that failure ends
    // here as well.
    if (total == 0) return QStringLiteral("0 FILES VALID");

    WebExportStatus.set(QStringLiteral("Generate .zvs files"));
    GenerateZvsFiles(songs);
    if (Aborted()) return kAborted;
    // Both archives are built before the loop body first runs. An empty name means there was
    // nothing to send, and the export goes on.
    for (const QString& archive : {ZipZvsFiles(), ZipZvsCompatFiles()}) {
      if (!archive.isEmpty()) {
        reply = WebUpload(archive, QStringLiteral("_zvs"), id, code, zip, QString());
        if (!IsOkReply(reply)) return reply;
        if (ReplyNumber(reply) > quota) return DiskFull(ReplyNumber(reply), quota);
      }
      if (Aborted()) return kAborted;
    }

    WebExportStatus.set(QStringLiteral("Generate interchange dbex file"));
    const QString dbex = WriteDbexFile(songs, QStringLiteral("|"),
                                       WebSyncStagingFolder() + QStringLiteral("ZonvaleGold_DB.dbex"));
    songs.close();
    if (dbex.isEmpty()) return QStringLiteral("Error generating database export file");
    reply = WebUpload(dbex, QStringLiteral("_mobile_files_"), id, code, zip, QString());
    if (!IsOkReply(reply)) return reply;
    if (Aborted()) return kAborted;

    WebExportStatus.set(QStringLiteral("Export Songlists config"));
    reply = WebUpload(WriteSonglistsCfg(), QStringLiteral("_mobile_files_"), id, code, zip, QString());
    if (!IsOkReply(reply)) return reply;
    if (Aborted()) return kAborted;

    const QString fileList = WebSyncStagingFolder() + QStringLiteral("web_input.txt");
    WebExportStatus.set(QStringLiteral("Server cleanup files"));
    reply = WebUpload(fileList, QString(), id, code, zip, QStringLiteral("clean_mobile"));
    if (!IsOkReply(reply)) return reply;
    if (Aborted()) return kAborted;

    WebExportStatus.set(QStringLiteral("Sending weblist"));
    reply = WebUpload(fileList, QString(), id, code, zip, QStringLiteral("list"));
    if (!IsOkReply(reply)) return reply;
    const QString listName = reply.mid(4).trimmed();
    // Percent-encoding keeps a space or slash in the name inside one path segment.
    const QString listText = GetURLAsString(WebServiceUrl(QStringLiteral("/zvsync/") + id + QLatin1Char('/') +
                                                          QString::fromLatin1(QUrl::toPercentEncoding(listName))));
    if (listText.isEmpty() || listText == QLatin1String("-1") || listText == QLatin1String("-2"))
      return QStringLiteral("Error: the service's file list could not be read");

    WebExportStatus.set(QStringLiteral("Sending all files start"));
    const QString r = SendFilesList(listText, id, code, listed);
    if (!IsOkReply(r)) return r;
    WebExportStatus.set(QStringLiteral("Operation Completed"));
    return QStringLiteral("OK");
  } catch (const WebRequestError& e) {
    // Request errors become the result text, so the caller has one kind of failure to handle.
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
}

}  // namespace zv
