// The library receive: the list, the paths the service names, the songlist settings, the pruning, and
// whole receives through the window against the fake service (a round trip from an export included).
#include "web_sync_fixture.h"

#include "event_wait.h"

#include "library/songs/songlist_slots.h"
#include "library/web/web_receive.h"
#include "library/web/web_receive_window.h"
#include "library/web/web_service_settings.h"
#include "library/web/web_upload.h"
#include "playback/messages/log.h"
#include "playback/text/web_helpers.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

using namespace zv;
using namespace zv::test;

namespace {

// Runs the receive side against the fake sync service in a scratch folder. The first test checks
// the list parser, the path builder, the songlist settings and the pruning on their own; the
// others run whole receives. These first export with WebExportDatabase so that the service has
// something to give, then call nameList for the list's name and the account's folder, and only
// then open the window. Messages land in `shown`, and the files and SONGS rows are compared after
// the window has gone.
const QString kMd5 = "0123456789abcdef0123456789ABCDEF";

class WebReceiveTest : public WebSyncTest {
protected:
  void SetUp() override {
    WebSyncTest::SetUp();
    oldData = DataFolder;
    DataFolder = path("dataB");
    QDir().mkpath(DataFolder);
    QDir().mkpath(WSYNCROPATH);
    oldPresenter = SetInfoMessagePresenter([this](const QString& t) { shown << t; });
    // A static of the window class, so it holds for each window a test opens; TearDown has to put
    // the 2000 back.
    TformDownloadGeneric::StartDelayMs = 10;
  }
  void TearDown() override {
    // Put back before the fixture goes, because the presenter's lambda holds `this`.
    SetInfoMessagePresenter(oldPresenter);
    DataFolder = oldData;
    TformDownloadGeneric::StartDelayMs = 2000;
    WebSyncTest::TearDown();
  }
  // Names the receive list through the service, as the account window does.
  void nameList() {
    const QString reply = HttpPostFile({}, "version: 20240301|codice:100200345|id:" + id(),
                                       WebServiceUrl("/zu020.php?action=list_golddesk"));
    ASSERT_TRUE(IsOkReply(reply)) << reply.toStdString();
    // The name follows the four characters "OK |": a reply of "OK |7" would leave "7".
    SyncListName = reply.mid(4).trimmed();
    // The export stores under this same id, so the receive looks where the export has written.
    ReceiveFolderId.set(id());
  }
  // Runs the receive window to its close.
  void receive() {
    // Nobody deletes the window here: it frees itself when the receive ends, and the QPointer
    // turning null is the sign of it. On a timeout the last status text goes into the failure.
    QPointer<TformDownloadGeneric> w = new TformDownloadGeneric(nullptr, "web_db_download", WSYNCROPATH, false);
    ASSERT_TRUE(WaitFor([&] { return w.isNull(); })) << ReceiveStatusText.get().toStdString();
  }
  int songCount() { return db().scalar("select count(*) from SONGS").toInt(); }
  QStringList tree(const QString& root) {
    QStringList files;
    // The + 1 cuts the slash after root, so root must not end in one: with "/t/received",
    // "/t/received/list03/a.mid" becomes "list03/a.mid". The iterator promises no order, hence the
    // sort.
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next().mid(root.size() + 1);
    files.sort();
    return files;
  }
  QString oldData;
  QStringList shown;
  InfoMessagePresenter oldPresenter;
};

}  // namespace

TEST_F(WebReceiveTest, ListsPathsAndSettings) {
  std::vector<TwebFile> files;
  // One entry is folder|name|MD5 ended by CR LF, and the folder may hold a slash of its own.
  EXPECT_TRUE(ParseWebFileList("list07|a.mid|" + kMd5 + "\r\n_extra_files_/pics|b.jpg|" + kMd5 + "\r\n", files));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].folder, "_extra_files_/pics");
  // Each of these is refused as a whole: error replies, an empty body, a missing field, bare LF
  // line ends, an MD5 of 31 digits, and a good line followed by a cut one.
  for (const QString& bad : {QString("-1"), QString("-2"), QString(), QString("list07|a.mid\r\n"),
                             "list07|a.mid|" + kMd5 + "\nlist07|b.mid|" + kMd5 + "\n",
                             "list07|a.mid|" + kMd5.left(31) + "\r\n", "list07|a.mid|" + kMd5 + "\r\nlist07|"})
    EXPECT_FALSE(ParseWebFileList(bad, files)) << bad.toStdString();
  // The last case has a good entry before the cut one, so an empty vector shows that nothing of a
  // refused list is kept.
  EXPECT_TRUE(files.empty());

  const QString base = WSYNCROPATH;
  EXPECT_EQ(SafeReceivePath(base, "list07", "a.mid"), base + "/list07/a.mid");
  EXPECT_EQ(SafeReceivePath(base, "_extra_files_/pics", "b.jpg"), base + "/_extra_files_/pics/b.jpg");
  QDir().mkpath(path("outside"));
  // list09 is a harmless name that leads out of the base through a link, so the text of the folder
  // alone does not settle the answer.
  ASSERT_TRUE(QFile::link(path("outside"), base + "/list09"));
  // Each pair must give an empty path. "a/b/c" is refused although it stays inside the base, while
  // "_extra_files_/pics" passed above.
  const struct {
    const char* folder;
    const char* name;
  } hostile[] = {{"..", "x"}, {"list05/../..", "x"}, {"/etc", "x"}, {"a\\..\\b", "x"}, {"list01", "../x"},
                 {"list01", ""}, {"", "x"}, {"a/b/c", "x"}, {"list01", ".."}, {"list09", "x"}, {"list01", "a\\b"}};
  for (const auto& h : hostile) EXPECT_EQ(SafeReceivePath(base, h.folder, h.name), "") << h.folder << " " << h.name;

  for (int i = 0; i < 40; ++i) SonglistNames[i] = "old";
  // 40 slots of 64 + 8 bytes make 2880; one byte less is refused, and the names stay as they were.
  EXPECT_FALSE(ApplySonglistsCfg(QByteArray(2879, ' ')));
  EXPECT_EQ(SonglistNames[3], "old");
  QByteArray cfg;
  // A record is the name padded with blanks to 64 characters, then 8 bytes for the loop setting:
  // all 0xFF for slot 2, zero for the others.
  for (int i = 0; i < 40; ++i) cfg += QString("New %1").arg(i).toLatin1().leftJustified(64, ' ') + QByteArray(8, i == 2 ? '\xFF' : '\0');
  EXPECT_TRUE(ApplySonglistsCfg(cfg));
  EXPECT_EQ(SonglistNames[3], "New 3");
  // Slot 9 keeps its name although the settings bring "New 9".
  EXPECT_EQ(SonglistNames[9], "old");
  EXPECT_TRUE(SonglistLoop[2]);
  EXPECT_FALSE(SonglistLoop[3]);

  writeFile("received/list05/keep.mid", "k");
  writeFile("received/list05/drop.mid", "d");
  writeFile("received/list00/other.mid", "o");
  writeFile("received/_extra_files_/pics/p.jpg", "p");
  // The wanted name is in capitals and still saves keep.mid, so the match ignores case. Files in
  // list00 and _extra_files_ stay although the wanted list does not name them.
  DeleteUnwantedSongs(base, {{"list05", "KEEP.mid", kMd5}});
  EXPECT_TRUE(QFileInfo::exists(base + "/list05/keep.mid"));
  EXPECT_FALSE(QFileInfo::exists(base + "/list05/drop.mid"));
  EXPECT_TRUE(QFileInfo::exists(base + "/list00/other.mid"));
  EXPECT_TRUE(QFileInfo::exists(base + "/_extra_files_/pics/p.jpg"));

  // The blank becomes %20 and the # becomes %23; a bare # would start the URL's fragment and cut
  // off the rest of the name.
  EXPECT_EQ(SyncSpaceUrl("ab-12", {"_mobile_files_", "list01", "a #1.mid"}),
            WebServiceUrl("/zvsync/ab-12/_mobile_files_/list01/a%20%231.mid"));
}

TEST_F(WebReceiveTest, RoundTripFromAnExport) {
  Song a;
  a.id = 1, a.list = 3, a.file = writeFile("A/songs/first #1.mid", "MThd first"), a.title = "First";
  a.media = writeFile("A/pics/cover.jpg", "jpeg");
  addSong(a);
  Song b;
  b.id = 2, b.list = 12, b.file = writeFile("A/songs/second.mp3", QByteArray(3000, 's')), b.title = "Second", b.mime = "MP3";
  addSong(b);
  // A names go into the export and B names replace them afterwards, so an A name at the end can
  // only come from the received settings.
  for (int i = 0; i < 40; ++i) SonglistNames[i] = QString("A slot %1").arg(i);
  ASSERT_EQ(WebExportDatabase(2), "OK");
  for (int i = 0; i < 40; ++i) SonglistNames[i] = QString("B slot %1").arg(i);

  nameList();
  // Forgets the requests of the export, whose uploads could hold the encoded name too.
  service.server().clearRequests();
  receive();
  EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
  const QString base = WSYNCROPATH;
  // The list number becomes a folder of two digits, 3 giving list03, and the cover goes below the
  // name of the folder it came from.
  EXPECT_EQ(tree(base), QStringList({"_extra_files_/pics/cover.jpg", "list03/first #1.mid", "list12/second.mp3"}));
  EXPECT_EQ(MD5OfFile(base + "/list03/first #1.mid"), MD5OfFile(a.file));
  EXPECT_EQ(MD5OfFile(base + "/list12/second.mp3"), MD5OfFile(b.file));
  bool sawEncoded = false;
  for (const FakeRequest& r : service.server().requests()) sawEncoded |= r.target.contains("first%20%231.mid");
  EXPECT_TRUE(sawEncoded);
  ASSERT_EQ(songCount(), 2);
  // The row names the received copy, not the exported file under A/songs.
  EXPECT_EQ(db().scalar("select FILENAME from SONGS where TITLE = 'First'").toString(), base + "/list03/first #1.mid");
  EXPECT_EQ(SonglistNames[4], "A slot 4");
  EXPECT_NE(SonglistNames[9], "A slot 9");  // the F10 list's slot keeps its own name

  // With the files already in place, a second receive fetches no song again; the list and the
  // settings may still be asked for.
  service.server().clearRequests();
  receive();
  int downloads = 0;
  for (const FakeRequest& r : service.server().requests()) downloads += r.target.contains("/_mobile_files_/list");
  EXPECT_EQ(downloads, 0);
}

TEST_F(WebReceiveTest, FailedListsAndDatabasesChangeNothing) {
  Song a;
  a.id = 1, a.list = 5, a.file = writeFile("received/list05/mine.mid", "MThd mine"), a.title = "Mine";
  addSong(a);
  ASSERT_EQ(WebExportDatabase(1), "OK");
  // Written after the export and without a row in SONGS, so the service does not know it. Pruning
  // by a bad list would delete it.
  writeFile("received/list05/local only.mid", "precious");
  nameList();
  const QStringList before = tree(WSYNCROPATH);
  struct Case {
    const char* what;
    std::function<std::optional<FakeReply>(const FakeRequest&)> answer;
  };
  // Replaces the answer to the list request only; nullopt leaves the other requests to the fake's
  // own replies.
  auto onList = [](FakeReply reply) {
    return [reply](const FakeRequest& r) -> std::optional<FakeReply> {
      if (r.path().endsWith("receive list.txt")) return reply;
      return std::nullopt;
    };
  };
  FakeReply status500;
  status500.status = 500;
  FakeReply minus1;
  minus1.body = "-1";
  FakeReply cut;
  cut.body = "list05|mine.mid|" + QByteArray(32, 'a') + "\r\n";
  // The line is well formed, 16 + 32 + 2 = 50 bytes, but 200 are announced, so the shortfall alone
  // must make the receive refuse it.
  cut.announced = 200;
  FakeReply lf;
  lf.body = "list05|mine.mid|" + QByteArray(32, 'a') + "\nlist05|x.mid|" + QByteArray(32, 'a') + "\n";
  FakeReply hang;
  // No reply comes at all, so the receive has to give up by itself.
  hang.neverAnswer = true;
  // Here the list is good and the transfer fails later, with 3 of 999 announced bytes of the
  // database file.
  FakeReply dbexCut;
  dbexCut.body = "1|x";
  dbexCut.announced = 999;
  const std::vector<Case> cases = {
      {"500", onList(status500)},
      {"-1", onList(minus1)},
      {"cut", onList(cut)},
      {"lf", onList(lf)},
      {"hang", onList(hang)},
      {"dbex cut", [dbexCut](const FakeRequest& r) -> std::optional<FakeReply> {
         if (r.path().endsWith("ZonvaleGold_DB.dbex")) return dbexCut;
         return std::nullopt;
       }},
  };
  service.install(1);
  for (const Case& c : cases) {
    shown.clear();
    service.setOverride(c.answer);
    receive();
    EXPECT_EQ(shown.size(), 1) << c.what;
    // The list failures share this text; the cut database fails at a later step, so only the
    // number of its messages is checked.
    if (std::string(c.what) != "dbex cut") {
      EXPECT_EQ(shown.value(0), "Abort: Online Syncro is empty") << c.what;
    }
    EXPECT_EQ(tree(WSYNCROPATH), before) << c.what;
    EXPECT_EQ(songCount(), 1) << c.what;
  }
}

TEST_F(WebReceiveTest, HostileEntriesStayOutAndAbortStopsBeforeTheNextEntry) {
  Song a;
  a.id = 1, a.list = 3, a.file = writeFile("A/songs/good.mid", "MThd good"), a.title = "Good";
  addSong(a);
  ASSERT_EQ(WebExportDatabase(1), "OK");
  nameList();
  QDir().mkpath(path("outside"));
  ASSERT_TRUE(QFile::link(path("outside"), WSYNCROPATH + "/list09"));
  const QByteArray md5 = MD5OfFile(a.file).toLatin1();
  QByteArray list;
  // The entries that lead outside stand before the good one, so good.mid arriving shows that they
  // are skipped without ending the receive.
  for (const char* hostile : {"..|x.mid", "list05/../..|x.mid", "/etc|x.mid", "a\\..\\b|x.mid", "list09|x.mid",
                              "list01|../x.mid"})
    list += QByteArray(hostile) + "|" + md5 + "\r\n";
  list += "list03|good.mid|" + md5 + "\r\n";
  service.setOverride([list](const FakeRequest& r) -> std::optional<FakeReply> {
    if (r.path().endsWith("receive list.txt")) {
      FakeReply reply;
      reply.body = list;
      return reply;
    }
    // Gives bytes for any other song asked for, so that an entry let through would leave a file to
    // find. The .dbex and .cfg requests keep the fake's own replies.
    if (!r.path().endsWith("/good.mid")) {
      if (r.path().contains("/_mobile_files_/") && !r.path().endsWith(".dbex") && !r.path().endsWith(".cfg")) {
        FakeReply reply;
        reply.body = "hostile bytes";
        return reply;
      }
    }
    return std::nullopt;
  });
  // cleanPath drops a closing slash, which tree() relies on.
  const QString root = QDir::cleanPath(path(""));
  const QStringList outsideBefore = tree(root);
  receive();
  EXPECT_TRUE(QFileInfo::exists(WSYNCROPATH + "/list03/good.mid"));
  EXPECT_TRUE(tree(path("outside")).isEmpty());
  QStringList added = tree(root);
  for (const QString& f : outsideBefore) added.removeAll(f);
  // What remains was added by the receive, and may lie only in these places.
  for (const QString& f : added)
    EXPECT_TRUE(f.startsWith("received/") || f.startsWith("dataB/") || f.startsWith("temp/") ||
                f.startsWith("Database/") || f == "settings.config")
        << f.toStdString();

  // Twenty slow downloads; Abort during the first stops before the next, the window closes after.
  QByteArray many;
  for (int i = 0; i < 20; ++i) many += "list04|song" + QByteArray::number(i) + ".mid|" + md5 + "\r\n";
  std::atomic<int> served{0};
  service.setOverride([many, &served](const FakeRequest& r) -> std::optional<FakeReply> {
    FakeReply reply;
    if (r.path().endsWith("receive list.txt")) {
      reply.body = many;
      return reply;
    }
    if (r.path().contains("/list04/")) {
      ++served;
      reply.body = "slow";
      // Keeps the first download open long enough for the Abort to fall into it.
      reply.delayMs = 200;
      return reply;
    }
    return std::nullopt;
  });
  QPointer<TformDownloadGeneric> w = new TformDownloadGeneric(nullptr, "web_db_download", WSYNCROPATH, false);
  // Abort has to wait for the first song request, or it would not show a stop between two entries.
  ASSERT_TRUE(WaitFor([&] { return served.load() >= 1; }));
  w->ButtonAbortClick();
  ASSERT_TRUE(WaitFor([&] { return w.isNull(); }));
  // Two are allowed, since the second request may be out before the click takes effect. Without
  // the stop all 20 would be served.
  EXPECT_LE(served.load(), 2);
  EXPECT_LE(tree(WSYNCROPATH + "/list04").size(), 2);
}
