/*
 * Answers the sync client's web requests out of a temporary folder that holds one space per
 * account. The server's thread calls answer(), which tries the test's override, then passes the
 * sync script to sync() and serves GET requests below /zvsync/ from disk. The two listing actions
 * of sync() leave their result as a file in the space, where a later GET can fetch it. The byte
 * counts are used only on the server's thread, while the override is shared with the test and
 * locked.
 */
#include "fake_sync_service.h"

#include "library/web/web_service_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace zv::test {

namespace {

FakeReply Text(const QByteArray& body, int status = 200) {
  FakeReply r;
  r.status = status;
  r.body = body;
  return r;
}

// An unreadable or missing file gives an empty hash, so its list line still appears and ends right
// after the last bar.
QByteArray Md5Of(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
}

qint64 FolderBytes(const QString& folder) {
  qint64 total = 0;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) total += QFileInfo(it.next()).size();
  return total;
}

// Paths are joined to a folder as plain text, so a leading slash, a backslash or ".." anywhere is
// refused, even inside a name such as "a..b".
bool SafeRelative(const QString& rel) {
  return !rel.isEmpty() && !rel.startsWith('/') && !rel.contains("..") && !rel.contains('\\');
}

}  // namespace

// The handler keeps this object's address. server_ is the last member, so it is destroyed before
// the folder, the byte counts and the override that the handler uses.
FakeSyncService::FakeSyncService() {
  QDir(root_.path()).mkpath("zvsync");
  server_.setHandler([this](const FakeRequest& r) { return answer(r); });
}

void FakeSyncService::install(int timeoutSec) const {
  TWebServiceSettings s;
  s.BaseUrl = server_.baseUrl();
  s.NameUrl = server_.baseUrl();
  s.CheckHost = "127.0.0.1";
  s.CheckPort = server_.port();
  s.TimeoutSec = timeoutSec;
  s.SigningConstant = "TESTCONST0001";
  s.MailAccessValue = "tv";
  SetWebService(s);
}

QString FakeSyncService::spaceFolder(const QString& id) const { return root_.path() + "/zvsync/" + id; }

QString FakeSyncService::storedPath(const QString& id, const QString& relative) const {
  return spaceFolder(id) + "/" + relative;
}

void FakeSyncService::setOverride(Override answer) {
  std::lock_guard<std::mutex> lock(overrideLock_);
  override_ = std::move(answer);
}

FakeReply FakeSyncService::answer(const FakeRequest& r) {
  Override first;
  {
    // Copied under the lock and called after its release, so an override may itself call
    // setOverride() without a deadlock.
    std::lock_guard<std::mutex> lock(overrideLock_);
    first = override_;
  }
  if (first)
    if (std::optional<FakeReply> reply = first(r)) return *reply;
  if (r.path() == "/zu020.php") return sync(r);
  if (r.method == "GET" && r.path().startsWith("/zvsync/")) {
    // The prefix has 8 characters: "/zvsync/7/a.mp3" becomes "7/a.mp3".
    const QString rel = r.path().mid(8);
    if (!SafeRelative(rel)) return Text("bad", 404);
    FakeReply reply;
    reply.bodyFile = root_.path() + "/zvsync/" + rel;
    if (!QFileInfo(reply.bodyFile).isFile()) return Text("missing", 404);
    return reply;
  }
  return Text("not here", 404);
}

FakeReply FakeSyncService::sync(const FakeRequest& r) {
  const QString action = r.query().queryItemValue("action");
  const QString id = QString::fromUtf8(r.header("id"));
  // A missing header reads as empty and is refused here. Errors of the script keep status 200;
  // only the ERR text tells them apart.
  if (!SafeRelative(id)) return Text("ERR no id");
  const QString space = spaceFolder(id);
  QDir().mkpath(space + "/_mobile_files_");
  const QList<FormPart> parts = ParseMultipart(r);
  QByteArray fileData;
  bool hasFile = false;
  for (const FormPart& p : parts)
    if (p.isFile) fileData = p.data, hasFile = true;
  // The space's size is walked only where files went away; uploads add to it.
  auto used = [&] { return QByteArray::number(usedBytes_[id] / (1024 * 1024)); };
  auto listLines = [&] {
    QList<QPair<QString, QString>> lines;  // local path, folder
    for (const QByteArray& line : fileData.split('\n')) {
      const QString l = QString::fromLatin1(line);  // as the export writes it
      // The last bar splits the line, so a path may hold bars itself: "a|b.mp3|Rock" gives
      // "a|b.mp3" and "Rock". Lines without a bar or a path are skipped.
      const int bar = l.lastIndexOf('|');
      if (bar > 0) lines.append({l.left(bar), l.mid(bar + 1)});
    }
    return lines;
  };
  if (action == "upload") {
    const QString folder = QString::fromUtf8(r.header("folder"));
    const QString name = QString::fromUtf8(QByteArray::fromBase64(r.header("upload_file_64")));
    if (!hasFile || !SafeRelative(folder) || !SafeRelative(name)) return Text("ERR upload");
    QDir().mkpath(space + "/" + folder);
    QFile f(space + "/" + folder + "/" + name);
    // Taken before the open, which truncates the file. Replacing 3 MB with 5 MB then adds 2 MB,
    // and a new file counts from 0.
    const qint64 before = QFileInfo(f.fileName()).size();
    if (!f.open(QIODevice::WriteOnly)) return Text("ERR write");
    f.write(fileData);
    f.close();
    usedBytes_[id] += fileData.size() - before;
    return Text("OK |" + used());
  }
  if (action == "empty") {
    // Only files directly in the space go; those in its subfolders stay and are counted again
    // below.
    for (const QFileInfo& fi : QDir(space).entryInfoList(QDir::Files)) QFile::remove(fi.filePath());
    usedBytes_[id] = FolderBytes(space);
    return Text("OK |" + used());
  }
  if (action == "used") return Text("OK |" + used());
  if (action == "clean_mobile") {
    QSet<QString> keep;
    // Entries are relative to the space, so a listed folder must itself begin with
    // "_mobile_files_" to keep a file there.
    for (const auto& [local, folder] : listLines()) keep.insert(folder + "/" + QFileInfo(local).fileName());
    keep.insert("_mobile_files_/ZonvaleGold_DB.dbex");
    keep.insert("_mobile_files_/songlists.cfg");
    QDirIterator it(space + "/_mobile_files_", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (!keep.contains(path.mid(space.size() + 1))) QFile::remove(path);
    }
    usedBytes_[id] = FolderBytes(space);
    return Text("OK |cleaned");
  }
  if (action == "list") {
    QByteArray out;
    for (const auto& [local, folder] : listLines()) {
      const QString stored = space + "/" + folder + "/" + QFileInfo(local).fileName();
      out += (local + "|" + folder + "|").toLatin1() + Md5Of(stored) + "\r\n";
    }
    QFile f(space + "/send_list.txt");
    if (!f.open(QIODevice::WriteOnly)) return Text("ERR list");
    f.write(out);
    return Text("OK |send_list.txt");
  }
  if (action == "list_golddesk") {
    QByteArray out;
    const QString mobile = space + "/_mobile_files_";
    QDirIterator it(mobile, QDir::Files, QDirIterator::Subdirectories);
    QStringList rels;
    while (it.hasNext()) rels << it.next().mid(mobile.size() + 1);
    // The folder walk has no fixed order; sorting gives the same list for the same files.
    rels.sort();
    for (const QString& rel : rels) {
      const int slash = rel.lastIndexOf('/');
      if (slash < 0) continue;  // the interchange file and the songlist settings travel on their own
      out += (rel.left(slash) + "|" + rel.mid(slash + 1) + "|").toUtf8() + Md5Of(mobile + "/" + rel).toUpper() + "\r\n";
    }
    QFile f(space + "/receive list.txt");
    if (!f.open(QIODevice::WriteOnly)) return Text("ERR list");
    f.write(out);
    return Text("OK |receive list.txt");
  }
  return Text("ERR unknown action");
}

}  // namespace zv::test
