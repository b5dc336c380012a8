// A library with a few songs and files on disk, logged in to the fake sync service: the fixture of the
// export and receive tests.
#pragma once

#include "fake_sync_service.h"
#include "library/web/account_state.h"
#include "../library_db_fixture.h"
#include "library/web/web_export.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"

#include <QDir>
#include <QFile>

namespace zv::test {

// Gives each test a scratch library, an account code and the fake service, with the temporary and
// receive folders below the test's own path. SetUp saves the folders it replaces and TearDown puts
// them back, so a derived fixture calls this SetUp first and this TearDown last. Tests put files
// on disk with writeFile and rows into SONGS with addSong.
class WebSyncTest : public LibraryDbTest {
protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    ASSERT_TRUE(Certificates().ok);
    TrustTestCa();
    service.install();
    oldTemp = TempFolder;
    TempFolder = path("temp");
    oldSync = WSYNCROPATH;
    // Only the path is set; a test that needs the folder makes it.
    WSYNCROPATH = path("received");
    QDir().mkpath(TempFolder);
    AccountCode.set("100200345");
    // Keeps the retries of a failing export short; TearDown sets 5000 again.
    WebExportRetryWaitMs.store(20);
  }
  void TearDown() override {
    AccountCode.set({});
    TempFolder = oldTemp;
    WSYNCROPATH = oldSync;
    WebExportRetryWaitMs.store(5000);
    LibraryDbTest::TearDown();
  }

  QString id() const { return SyncFolderIdOf("100200345"); }

  QString writeFile(const QString& relative, const QByteArray& bytes) {
    const QString p = path(relative.toStdString());
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
  }
  static QByteArray readFile(const QString& p) {
    QFile f(p);
    // A file that cannot be opened reads differently from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  struct Song {
    int id = 1, list = 1;
    QString file, title = "Title", singer, author, mime = "MID", media;
    QString volume, patch, balance;
    int transpose = 0;
  };
  void addSong(const Song& s) {
    // exec gives the number of rows, so 1 means inserted. PROG is the id times 10, 20 for song 2,
    // and an empty volume, patch or balance is stored as NULL.
    ASSERT_EQ(db().exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, PROG, "
                        "VOLUME, PATCH, BALANCE, MEDIA1, TRANSPOSE, START_POS, END_POS, GENERAL_VOLUME) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, 'Y', ?, ?, ?, ?, ?, ?, 0, 0, 100)",
                        {s.id, s.list, s.file, s.title, s.singer, s.author, s.mime, s.id * 10,
                         s.volume.isEmpty() ? QVariant() : QVariant(s.volume),
                         s.patch.isEmpty() ? QVariant() : QVariant(s.patch),
                         s.balance.isEmpty() ? QVariant() : QVariant(s.balance), s.media, s.transpose}),
              1)
        << db().lastError().toStdString();
  }

  FakeSyncService service;
  QString oldTemp, oldSync;
};

}  // namespace zv::test
