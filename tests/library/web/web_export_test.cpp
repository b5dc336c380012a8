// The library export: the staged files byte for byte, and whole exports against the fake service.
#include "web_sync_fixture.h"

#include "library/files/song_settings_file.h"
#include "library/songs/songlist_slots.h"
#include "playback/messages/messages.h"
#include "playback/text/code_page.h"
#include "playback/text/web_helpers.h"

#include <QDirIterator>

#include <atomic>

using namespace zv;
using namespace zv::test;

namespace {

// Checks the export from its parts up to the whole. The writers of the songlist, database, file
// list and settings files are first called one by one and their output is compared with expected
// bytes. Then WebExportDatabase runs from start to end, and the tests look at the account's folder
// on the service and at the requests it logged. Overrides on the service force timeouts, refusals
// and an abort. Most of this rests on addLibrary(), whose four songs differ in what each of them
// makes the export write.
const QString k16x100 = "100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,";

class WebExportTest : public WebSyncTest {
protected:
  // Two MIDI songs with a companion-free file each, an MP3 with a picture, and one whose file is missing.
  void addLibrary() {
    // The title and singer carry "|", "*", a line break and quotes, which would upset the lines of
    // the database file if they were kept.
    Song a;
    a.id = 1, a.list = 7, a.file = writeFile("songs/My song.mid", "MThd one"), a.title = "Ti|tle*\nOne";
    a.singer = "\"Sin\"ger", a.volume = k16x100, a.patch = "255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,";
    addSong(a);
    Song b;
    b.id = 2, b.list = 7, b.file = writeFile("songs/Other.kar", "MThd two"), b.title = "Two", b.mime = "KAR";
    // The 90 on the first channel is the only departure from the defaults, and enough to earn this
    // song a settings file.
    b.volume = "90,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,";
    addSong(b);
    Song c;
    c.id = 3, c.list = 12, c.file = writeFile("songs/audio.mp3", QByteArray(5000, 'a')), c.title = "Three";
    c.mime = "MP3", c.media = writeFile("pictures/cover.jpg", "jpeg bytes");
    addSong(c);
    Song d;
    // This song file is never written. The song drops out of the database file, but its picture is
    // still listed and its transpose still gives a settings file.
    d.id = 4, d.list = 1, d.file = path("songs/gone.mid"), d.title = "Gone";
    d.media = writeFile("pictures/gone.png", "png bytes"), d.transpose = 2;
    addSong(d);
  }
  QStringList uploads() const {
    QStringList names;
    for (const FakeRequest& r : const_cast<FakeSyncService&>(service).server().requests())
      if (r.target == "/zu020.php?action=upload")
        names << QString::fromUtf8(r.header("folder")) + "/" +
                     QString::fromUtf8(QByteArray::fromBase64(r.header("upload_file_64")));
    return names;
  }
};

}  // namespace

TEST_F(WebExportTest, SonglistsCfgByteForByte) {
  // The slots are global, so all forty are set to known values first.
  for (int i = 0; i < 40; ++i) {
    SonglistNames[i] = QString("List %1").arg(i);
    SonglistStopAfter[i] = SonglistMelodyOff[i] = SonglistRandom[i] = SonglistLoop[i] = false;
  }
  // This letter is one byte, E8, in the code page. Seventy of them fill the whole name field,
  // leaving no room for padding.
  SonglistNames[3] = QString(70, QChar(0xE8));  // cut to 64 bytes in the code page
  SonglistStopAfter[5] = SonglistLoop[5] = true;
  const QByteArray cfg = readFile(WriteSonglistsCfg());
  // 40 records of 72 bytes: 64 for the name, padded with blanks, and 8 for four flags of two
  // bytes.
  ASSERT_EQ(cfg.size(), 2880);
  EXPECT_EQ(cfg.mid(0, 64), "List 0" + QByteArray(58, ' '));
  EXPECT_EQ(cfg.mid(3 * 72, 64), QByteArray(64, '\xE8'));
  // The two flags that are set fill the first and last pair. The length is given because the text
  // would otherwise end at its first zero byte.
  EXPECT_EQ(cfg.mid(5 * 72 + 64, 8), QByteArray("\xFF\xFF\0\0\0\0\xFF\xFF", 8));
  EXPECT_EQ(cfg.mid(4 * 72 + 64, 8), QByteArray(8, '\0'));
}

TEST_F(WebExportTest, DbexLinesFileListAndSettingsFiles) {
  addLibrary();
  const QString dbex = WriteDbexFile(db(), "|", path("out.dbex"));
  ASSERT_EQ(dbex, path("out.dbex"));
  const QList<QByteArray> lines = readFile(dbex).split('\n');
  ASSERT_EQ(lines.size(), 4);  // three songs with files, the last line ends with CR LF too
  EXPECT_TRUE(lines[3].isEmpty());
  const QString empties = ",,,,,,,,,,,,,,,";
  const QString vol16 = k16x100.left(k16x100.size() - 1);
  // Splitting at LF leaves the CR at the end of each line. The list number is padded to two
  // digits, so list 7 becomes list07.
  EXPECT_EQ(QString::fromLatin1(lines[0]),
            "7|Title One|Singer||list07\\My song.mid|Y|MID|1|100|0|100|" + vol16 + "||||" + empties + "||||0|0|\r");
  const QList<QByteArray> f = lines[0].split('|');
  // A "|" left in the title would have raised this count and shifted the fields after it.
  ASSERT_EQ(f.size(), 22);
  EXPECT_EQ(f[1], "Title One");
  EXPECT_EQ(f[15], empties.toLatin1());  // sixteen 255 become fifteen commas
  const QList<QByteArray> mp3 = lines[2].split('|');
  ASSERT_EQ(mp3.size(), 22);
  EXPECT_EQ(mp3[4], "list12\\audio.mp3");
  EXPECT_EQ(mp3[6], "MP3");
  // The MP3 has no channel volumes set, so the field stays empty instead of getting sixteen
  // defaults.
  EXPECT_EQ(mp3[11], "");
  EXPECT_EQ(mp3[18], "_extra_files_/pictures/cover.jpg");

  QSet<QString> listed;
  const std::int64_t total = BuildWebFileList(db(), &listed);
  const QByteArray list = readFile(WebSyncStagingFolder() + "web_input.txt");
  EXPECT_EQ(list, (path("songs/My song.mid") + "|_mobile_files_/list07\n" + path("songs/Other.kar") +
                   "|_mobile_files_/list07\n" + path("songs/audio.mp3") + "|_mobile_files_/list12\n" +
                   path("pictures/cover.jpg") + "|_mobile_files_/_extra_files_/pictures\n" + path("pictures/gone.png") +
                   "|_mobile_files_/_extra_files_/pictures\n")
                      .toLatin1());
  // Song files count as whole kilobytes plus one: 8 bytes give 1 and 5000 give 4 + 1 = 5, so the
  // total is 7. The two pictures add nothing.
  EXPECT_EQ(total, 1 + 1 + (5000 / 1024 + 1) + 0 + 0);
  EXPECT_EQ(listed.size(), 5);

  EXPECT_EQ(GenerateZvsFiles(db()), 3);  // the song at 90, the one with a picture, the missing one with its key
  // The first song has only default settings, so no file is written for it.
  EXPECT_FALSE(QFileInfo::exists(WebSyncStagingFolder() + "My song.mid_07.zvs"));
  ASSERT_TRUE(QFileInfo::exists(WebSyncStagingFolder() + "Other.kar_07.zvs"));
  const QByteArray zvs = readFile(WebSyncStagingFolder() + "Other.kar_07.zvs");
  ASSERT_EQ(zvs.size(), int(sizeof(Tzvsongsettings)));
  Tzvsongsettings s;
  // Copied into a struct because the bytes of a QByteArray need not be aligned for one. The size
  // check above keeps the copy within the data.
  memcpy(&s, zvs.constData(), sizeof s);
  EXPECT_EQ(s.compat.trvol[0], 90);
  EXPECT_EQ(s.compat.trvol[1], 100);
  EXPECT_EQ(s.compat.tone, 100);
  EXPECT_EQ(s.trunused3[7], 255);
  ASSERT_TRUE(QFileInfo::exists(WebSyncStagingFolder() + "gone.mid_01.zvs"));
  // The temporary from readFile lives until the end of this statement, long enough for the copy.
  memcpy(&s, readFile(WebSyncStagingFolder() + "gone.mid_01.zvs").constData(), sizeof s);
  // The neutral tone is 100, so a transpose of 2 is stored as 102.
  EXPECT_EQ(s.compat.tone, 102);
  EXPECT_EQ(SettingsText(s.compat.exfileName), "%linked_file%\\gone.png");
  // The compat version holds only the compat part of the full struct.
  EXPECT_EQ(readFile(WebSyncStagingFolder() + "compat/gone.mid_01.zvs").size(), int(sizeof(TzvsongsettingsCompat)));
  EXPECT_FALSE(ZipZvsFiles().isEmpty());
  EXPECT_FALSE(ZipZvsCompatFiles().isEmpty());

  // The star becomes a blank, the quote and the line break vanish, and the outer blanks are
  // trimmed.
  EXPECT_EQ(CleanExportText(" a*b\"c\r\nd "), "a bcd");
  // Two entries are too few for sixteen channels, so the whole list is replaced and the 1 and 2
  // are not kept.
  EXPECT_EQ(NormalizeChannelList("1,2,"), "255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,255");
}

TEST_F(WebExportTest, WholeExportThenOnlyWhatChanged) {
  addLibrary();
  ASSERT_EQ(WebExportDatabase(4), "OK") << GetWebExportStatus().toStdString();
  EXPECT_EQ(GetWebExportStatus(), "Operation Completed");
  const QString space = service.spaceFolder(id());
  EXPECT_EQ(readFile(space + "/_mobile_files_/list07/My song.mid"), "MThd one");
  EXPECT_EQ(readFile(space + "/_mobile_files_/list12/audio.mp3"), QByteArray(5000, 'a'));
  EXPECT_EQ(readFile(space + "/_mobile_files_/_extra_files_/pictures/cover.jpg"), "jpeg bytes");
  EXPECT_EQ(readFile(space + "/_mobile_files_/songlists.cfg").size(), 2880);
  EXPECT_TRUE(QFileInfo::exists(space + "/_mobile_files_/ZonvaleGold_DB.dbex"));
  EXPECT_TRUE(QFileInfo::exists(space + "/_zvs/temp_zvs.zip"));
  // The headers the service finds the account by.
  const FakeRequest first = service.server().requests().first();
  EXPECT_EQ(first.target, "/zu020.php?action=empty&type=root");
  EXPECT_EQ(first.header("version"), "20240301");
  EXPECT_EQ(first.header("codice"), "100200345");
  EXPECT_EQ(first.header("id"), id().toLatin1());
  EXPECT_EQ(first.header("zip"), "0");
  // The header must be present even though it is empty, which comparing the value alone would not
  // show.
  EXPECT_TRUE(first.hasHeader("upload_file_64"));
  EXPECT_EQ(first.header("upload_file_64"), "");
  EXPECT_FALSE(first.hasHeader("folder_64"));

  // Forgets the first run, so uploads() reports only what the second one sends.
  service.server().clearRequests();
  writeFile("songs/Other.kar", "MThd two changed");
  ASSERT_EQ(WebExportDatabase(4), "OK");
  QStringList sent = uploads();
  // The generated files are taken out whether or not they were sent again; the check is about the
  // songs alone.
  sent.removeAll("_zvs/temp_zvs.zip");
  sent.removeAll("_zvs/temp_zvs_compat.zip");
  sent.removeAll("_mobile_files_/ZonvaleGold_DB.dbex");
  sent.removeAll("_mobile_files_/songlists.cfg");
  EXPECT_EQ(sent, QStringList{"_mobile_files_/list07/Other.kar"});
}

TEST_F(WebExportTest, RetriesAbortsAndRefusals) {
  addLibrary();
  std::atomic<int> timedOut{0};  // counted on the server thread
  service.setOverride([&](const FakeRequest& r) -> std::optional<FakeReply> {
    // Only the first three uploads to list12 fail, so the file gets through if the export tries at
    // least four times.
    if (r.target == "/zu020.php?action=upload" && r.header("folder") == "_mobile_files_/list12" && timedOut < 3) {
      ++timedOut;
      FakeReply reply;
      reply.body = "ERR connection timed out";
      return reply;
    }
    if (r.target == "/zu020.php?action=list") {
      // The service names a file this export did not list: it stays home.
      const QString other = path("secret.txt");
      FakeReply reply;
      // The reply names a file in the account's folder that holds the actual list, one local path,
      // target folder and number per line.
      reply.body = "OK |evil.txt";
      QDir().mkpath(service.spaceFolder(id()));
      // The file is closed when f goes out of scope, before the reply leaves the server, so its
      // content is complete when the export asks for it.
      QFile f(service.spaceFolder(id()) + "/evil.txt");
      f.open(QIODevice::WriteOnly);
      f.write((other + "|_mobile_files_/list01|0\r\n" + path("songs/audio.mp3") + "|_mobile_files_/list12|0\r\n")
                  .toUtf8());
      return reply;
    }
    return std::nullopt;
  });
  // The file must exist, or its absence alone would explain why it was not uploaded.
  writeFile("secret.txt", "private");
  ASSERT_EQ(WebExportDatabase(4), "OK");
  EXPECT_EQ(timedOut.load(), 3);
  EXPECT_EQ(uploads().count("_mobile_files_/list12/audio.mp3"), 4);  // the fourth attempt went through
  EXPECT_FALSE(uploads().contains("_mobile_files_/list01/secret.txt"));

  // The first request also reports the space in use, so 5000 against 2048 stops the export. An ERR
  // body is returned unchanged, status 500 gives an empty result, and a list file that cannot be
  // fetched has its own message.
  struct Case {
    const char* target;
    int status;
    QByteArray body;
    QString result;
  } cases[] = {
      {"/zu020.php?action=empty&type=root", 200, "OK |5000",
       "Online disk is full! 5000 MB of 2048 MB\r\nDelete all files and retry."},
      {"/zu020.php?action=empty&type=root", 200, "ERR refused", "ERR refused"},
      {"/zu020.php?action=empty&type=root", 500, "", ""},
      {"/zu020.php?action=list", 200, "OK |missing.txt", "Error: the service's file list could not be read"},
  };
  for (const Case& c : cases) {
    service.setOverride([&c](const FakeRequest& r) -> std::optional<FakeReply> {
      if (r.target != c.target) return std::nullopt;
      FakeReply reply;
      reply.status = c.status;
      reply.body = c.body;
      return reply;
    });
    EXPECT_EQ(WebExportDatabase(4), c.result) << c.target << " " << c.body.toStdString();
  }
  service.setOverride([](const FakeRequest& r) -> std::optional<FakeReply> {
    // The abort arrives while the export waits for its first answer. That answer is still a normal
    // one, so the result comes from the abort alone.
    if (r.target == "/zu020.php?action=empty&type=root") AbortWebExport();
    return std::nullopt;
  });
  EXPECT_EQ(WebExportDatabase(4), "USER ABORTED");
  service.setOverride(nullptr);
  // Only the first 30 characters are compared; the rest of the message is left open.
  EXPECT_EQ(WebExportDatabase(60000).left(30), "Database contains too many fil");
  AccountCode.set({});
  EXPECT_EQ(WebExportDatabase(4), Messages[137]);
  // The runs above ended early in several ways, and none may leave the running mark set.
  EXPECT_FALSE(WebExportRunning.load());
}

TEST_F(WebExportTest, AnEmptyLibraryHasNothingToSend) {
  EXPECT_EQ(WebExportDatabase(0), "0 FILES VALID");
  // Starting at -1 shows that the 0 and 2048 below were really filled in.
  std::int32_t used = -1, quota = -1, percent = -1;
  EXPECT_TRUE(GetUsedWebSpace(used, quota, percent));
  EXPECT_EQ(used, 0);
  EXPECT_EQ(quota, 2048);
}
