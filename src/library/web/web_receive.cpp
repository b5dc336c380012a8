/*
 * Fetches a library from the sync space into a local folder: the service's text becomes a list of
 * entries, files the list does not name are deleted, and the rest are fetched one by one. A
 * receive parses the list first, because both the pruning and the download loop work from the
 * parsed entries. Each local path is built by the same check before a folder is made or a byte is
 * written. The download loop reports through shared texts and an atomic percentage, and looks at
 * the abort flag between entries.
 */
#include "library/web/web_receive.h"

#include "library/database/data_module.h"
#include "library/songs/songlist_slots.h"
#include "library/web/web_service_settings.h"
#include "platform/net/http_client.h"
#include "playback/messages/log.h"
#include "playback/text/code_page.h"
#include "playback/text/web_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace zv {

namespace {

// Accepts one path component only. An empty name fails too, which is how an empty folder, or the
// empty part in "a//b", is refused.
bool PlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The path with every existing part resolved through its links.
QString Resolved(const QString& path) {
  QString existing = path;
  QString rest;
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const int cut = existing.lastIndexOf(QLatin1Char('/'));
    // No parent is left to try, so the path is only cleaned, not resolved.
    if (cut <= 0) return QDir::cleanPath(path);
    rest = existing.mid(cut) + rest;
    existing = existing.left(cut);
  }
  return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

}  // namespace

QString DownloadTempFile() {
  const QString library = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return (library.isEmpty() ? QDir::homePath() : library) + QStringLiteral("/download_temp.tmp");
}

bool ParseWebFileList(const QString& text, std::vector<TwebFile>& files) {
  files.clear();
  static const QRegularExpression md5(QStringLiteral("^[0-9A-Fa-f]{32}$"));
  QString t = text;
  t.remove(QLatin1Char('\n'));
  // Entries gather in a local vector, so a bad line halfway through leaves `files` empty instead
  // of partly filled.
  std::vector<TwebFile> out;
  for (const QString& line : t.split(QLatin1Char('\r'))) {
    // A CR at the very end yields one last empty piece, which is not an error.
    if (line.isEmpty()) continue;
    QStringList fields;
    SplitDelimited(QLatin1Char('|'), line, fields);
    if (fields.size() != 3 || !md5.match(fields[2]).hasMatch()) {
      LogTag(QStringLiteral("Receive: malformed list line"), line.left(200));
      return false;
    }
    out.push_back({fields[0], fields[1], fields[2]});
  }
  if (out.empty()) return false;
  files = std::move(out);
  return true;
}

QString SafeReceivePath(const QString& baseFolder, const QString& folder, const QString& filename) {
  // "list07" gives one part and "_extra_files_/x" two; "a/b/c" gives three and is refused.
  const QStringList parts = folder.split(QLatin1Char('/'));
  if (parts.size() < 1 || parts.size() > 2 || !PlainName(filename)) return {};
  for (const QString& p : parts)
    if (!PlainName(p)) return {};
  const QString base = Resolved(QDir::cleanPath(baseFolder));
  const QString joined = QDir::cleanPath(baseFolder) + QLatin1Char('/') + folder + QLatin1Char('/') + filename;
  const QString real = Resolved(joined);
  // The slash after the base matters: without it /m/lib2/a.mp3 would pass as lying inside /m/lib.
  // Both sides are resolved, so a base that is itself reached through a link still matches.
  if (!real.startsWith(base + QLatin1Char('/'))) return {};
  // The path goes back as spelled, not in its resolved form, which serves the comparison only.
  return joined;
}

QString SyncSpaceUrl(const QString& folderId, const QStringList& segments) {
  QString path = QStringLiteral("/zvsync/") + QString::fromLatin1(QUrl::toPercentEncoding(folderId));
  // The encoding also turns "/" into "%2F", so a segment cannot add a level of its own. Callers
  // must split a folder of two levels first.
  for (const QString& s : segments) path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(s));
  return WebServiceUrl(path);
}

bool ApplySonglistsCfg(const QByteArray& cfg) {
  // 40 records of 72 bytes make 2880, so after this test each offset used below is in range.
  if (cfg.size() != 2880) {
    LogInt(QStringLiteral("songlists.cfg ignored, size"), static_cast<std::int32_t>(cfg.size()));
    return false;
  }
  if (DMMain) TZonvaleSonglists(*DMMain).LoadAll(DbSonglists);  // the rows' ids, so that they can be saved
  // A flag takes two bytes and is set when either is non-zero, whatever the byte order.
  auto flag = [&cfg](int offset) {
    return cfg[offset] != 0 || cfg[offset + 1] != 0;
  };
  for (int i = 0; i < 40; ++i) {
    // A record is a name of 64 bytes and four flags of two bytes. Record 1 starts at 72, with its
    // name in 72 to 135 and its flags at 136, 138, 140 and 142.
    const int r = i * 72;
    if (i != 9) SonglistNames[i] = FromCodePageBytes(cfg.mid(r, 64)).trimmed();
    SonglistStopAfter[i] = flag(r + 64);
    SonglistMelodyOff[i] = flag(r + 66);
    SonglistRandom[i] = flag(r + 68);
    SonglistLoop[i] = flag(r + 70);
    // Slots count from 0 and rows from 1, so slot 0 fills row 1. Row 10 receives the name slot 9
    // already had.
    TZonvaleSonglist& row = DbSonglists[i + 1];
    row.Name = SonglistNames[i];
    row.StopAfter = SonglistStopAfter[i];
    row.Melody = SonglistMelodyOff[i];
    row.Random = SonglistRandom[i];
    row.Loop = SonglistLoop[i];
  }
  // Without a data module the slots and rows still change in memory, but nothing is stored.
  if (DMMain) TZonvaleSonglists(*DMMain).SaveAll(DbSonglists);
  return true;
}

// The caller must pass a complete list: with an empty one, every file directly in the forty
// folders would go. Subfolders and everything under "_extra_files_" are left alone, because only
// plain files of list01 to list40 are looked at.
void DeleteUnwantedSongs(const QString& baseFolder, const std::vector<TwebFile>& files) {
  QSet<QString> wanted;
  // Keys are lower-cased here and again at the lookup, so "List07/A.mp3" in the list protects
  // list07/a.mp3 on disk.
  for (const TwebFile& f : files) wanted.insert((f.folder + QLatin1Char('/') + f.filename).toLower());
  for (int n = 1; n <= 40; ++n) {
    const QString list = QStringLiteral("list") + QString::number(n).rightJustified(2, QLatin1Char('0'));
    const QDir folder(QDir(baseFolder).filePath(list));
    if (!folder.exists()) continue;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
      if (wanted.contains((list + QLatin1Char('/') + name).toLower())) continue;
      LogTag(QStringLiteral("Receive: deleting unlisted"), list + QLatin1Char('/') + name);
      QFile::remove(folder.filePath(name));
    }
  }
}

bool DownloadFileSimple(const QString& url, const QString& path) {
  LogMsg(QStringLiteral("DownloadFileSimple"));
  DownloadProgressSimple.store(0);
  net::HttpRequest request;
  request.url = QUrl(url);
  request.timeoutMs = WebRequestTimeoutMs();
  request.saveToFile = path;
  request.downloadProgress = [](std::int64_t got, std::int64_t total) {
    // The total can be unknown while data arrives, and the test also prevents a division by zero.
    // 512 of 2048 bytes store 25.
    if (total > 0) DownloadProgressSimple.store(static_cast<std::int32_t>(std::lround(double(got) / double(total) * 100.0)));
  };
  const net::HttpResult result = net::Get(request);
  if (!result.ok()) {
    LogTag(QStringLiteral("DownloadFileSimple"), result.error);
    return false;
  }
  DownloadProgressSimple.store(100);
  LogMsg(QStringLiteral("saved"));
  return true;
}

void StartSyncro(const QString& baseFolder, const std::vector<TwebFile>& files, const QString& folderId) {
  const int count = static_cast<int>(files.size());
  // The flag is read between entries only, so a download under way is finished first.
  for (int i = 0; i < count && !ReceiveAbort.load(); ++i) {
    const TwebFile& f = files[std::size_t(i)];
    const QString number = QString::number(i + 1) + QStringLiteral(" of ") + QString::number(count);
    const QString local = SafeReceivePath(baseFolder, f.folder, f.filename);
    if (local.isEmpty()) {
      LogTag(QStringLiteral("Receive: refused path"), f.folder + QLatin1Char('/') + f.filename);
      // A refused entry is skipped and the others still go on.
      continue;
    }
    QDir().mkpath(QFileInfo(local).path());
    // Files already equal to the list are not fetched again, so a receive that was interrupted
    // continues where it stopped. The list may write its digits in either case, hence the
    // comparison without case.
    if (MD5OfFile(local).compare(f.md5, Qt::CaseInsensitive) == 0) {
      ReceiveDetailText.set(QStringLiteral("Check ") + number);
      continue;
    }
    ReceiveDetailText.set(QStringLiteral("Download ") + number);
    QStringList segments = {QStringLiteral("_mobile_files_")};
    segments += f.folder.split(QLatin1Char('/'));
    segments << f.filename;
    ReceiveStatusText.set(QStringLiteral("Download : ") + f.filename);
    const QString url = SyncSpaceUrl(folderId, segments);
    const bool ok = DownloadFileSimple(url, local);
    ReceiveStatusText.set(QStringLiteral("Download Completed"));
    LogMsg(ok ? QStringLiteral("Download OK") : QStringLiteral("Download Failed"));
    // The test is whether a file is there, not `ok`, so the repaired name is tried only when
    // nothing is stored under the listed one.
    if (QFileInfo::exists(local)) continue;
    // Names stored twice UTF-8 encoded on the way: repaired, and checked again.
    const QString folder2 = Utf8BytesToString(Utf8BytesToString(f.folder));
    const QString name2 = Utf8BytesToString(Utf8BytesToString(f.filename));
    // Decoding can produce new characters, separators among them, so the repaired names pass the
    // path check again. Names that decoding leaves unchanged would repeat the same request and are
    // given up.
    const QString repaired = SafeReceivePath(baseFolder, folder2, name2);
    if (repaired.isEmpty() || (folder2 == f.folder && name2 == f.filename)) {
      LogTag(QStringLiteral("Impossibile scaricare"), local);
      continue;
    }
    LogTag(QStringLiteral("Download non trovato - Provo Ricodifica"), repaired);
    QStringList segments2 = {QStringLiteral("_mobile_files_")};
    segments2 += folder2.split(QLatin1Char('/'));
    segments2 << name2;
    QDir().mkpath(QFileInfo(repaired).path());
    DownloadFileSimple(SyncSpaceUrl(folderId, segments2), repaired);
    if (!QFileInfo::exists(repaired)) LogTag(QStringLiteral("Impossibile scaricare"), repaired);
  }
}

}  // namespace zv
