// The player's zip routines: progress, the log lines callers and developers rely on, errors raised or returned.
#include "playback/files/file_error.h"
#include "playback/files/zipper.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <mutex>
#include <zip.h>

namespace zv {
namespace {

// The zip routines are run on real archives in a temp folder, and their results are judged by
// return value, by exception, by the files on disk and by the developer log. For the log, the
// fixture switches LOG_ON and puts in a Qt message handler that collects each line into one shared
// list. A missing source file makes creation return false, while an archive that cannot be read
// makes extraction throw FileError.
std::mutex linesMutex;
QStringList lines;

// Qt calls the handler on whichever thread logs, hence the lock.
void keepLine(QtMsgType, const QMessageLogContext&, const QString& text) {
  std::lock_guard lock(linesMutex);
  lines << text;
}

class Zipper : public ::testing::Test {
protected:
  void SetUp() override {
    // The list outlives each test, so lines from the previous one must go before new ones are
    // collected.
    lines.clear();
    oldHandler = qInstallMessageHandler(keepLine);
    oldLogOn = LOG_ON.exchange(true);
  }
  // Both settings are process-wide; left in place, they would also collect and switch on logging
  // for later tests.
  void TearDown() override {
    LOG_ON.store(oldLogOn);
    qInstallMessageHandler(oldHandler);
  }
  QString file(const std::string& name, const QByteArray& bytes) { return test::writeFileBytes(path(name), bytes); }
  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  static QByteArray slurp(const QString& p) { return test::readFileBytes(p); }
  static bool logged(const QString& line) { return lines.contains(line); }

  test::TempDir dir;
  QtMessageHandler oldHandler = nullptr;
  bool oldLogOn = false;
};

}  // namespace

TEST_F(Zipper, PackageRoundTripWithPassword) {
  const QString header = file("work/_zmtheader.h", QByteArray(6597, '\x01'));
  const QString track = file("tracks/drums.wav", QByteArray("RIFF").repeated(5000));
  const QString package = path("song.zmt");
  // A stale value that is not 100, so that the check below proves the call itself brought progress
  // to its end. The same goes for the 7 before extraction.
  ZipProgress = 55;
  ASSERT_TRUE(CreateZipArchive(package, "s3cret-pw", {header, track}, true));
  EXPECT_EQ(ZipProgress.load(), 100);
  EXPECT_TRUE(logged("zip created successfully log: " + package));
  EXPECT_TRUE(logged("zip added ALL log: "));
  EXPECT_TRUE(logged("zip adding... log: " + track));
  // The log may be passed on, so no line may carry the password.
  for (const QString& l : lines) EXPECT_FALSE(l.contains("s3cret-pw")) << l.toStdString();

  const QString target = path("temp/zmtmp");  // created on the way
  ZipProgress = 7;
  ASSERT_TRUE(ExtractZipArchive(package, "s3cret-pw", target));
  EXPECT_EQ(ZipProgress.load(), 100);
  EXPECT_EQ(slurp(target + "/_zmtheader.h"), slurp(header));
  // Files come out by bare name: tracks/drums.wav was packed, and drums.wav lies directly in the
  // target.
  EXPECT_EQ(slurp(target + "/drums.wav"), slurp(track));

  EXPECT_THROW(ExtractZipArchive(package, "wrong", path("other")), FileError);
  try {
    // The bytes begin with a zip signature but no archive follows, so the failure comes from
    // reading the content.
    ExtractZipArchive(file("broken.zmt", "PK\x03\x04 not really"), "s3cret-pw", path("other"));
    ADD_FAILURE() << "a damaged package was accepted";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.message().contains("broken.zmt")) << e.what();
    EXPECT_TRUE(logged("ERROR log: " + e.message()));
  }
}

TEST_F(Zipper, MissingFileLeavesTheOldArchive) {
  const QString a = file("a.zvs", "settings");
  const QString archive = path("export.zip");
  ASSERT_TRUE(TZipper().ZipFile(archive, {}, {a}, false));
  // The archive is compared byte for byte, so even a rewrite with the same members would be
  // noticed.
  const QByteArray before = slurp(archive);
  const QString missing = path("gone.zvs");
  EXPECT_FALSE(CreateZipArchive(archive, {}, {a, missing}, false));
  EXPECT_TRUE(logged("ERROR log: File not found: " + missing));
  EXPECT_EQ(slurp(archive), before);
}

TEST_F(Zipper, MembersThatLeaveTheFolderAreRefusedAndLogged) {
  const QString archive = path("hostile.zmt");
  int err = 0;
  // The archive is built with libzip directly, so that a member name containing ".." can be
  // stored.
  zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  // libzip reads these buffers only in zip_close and does not own them (last argument 0), so they
  // must live until then. The - 1 drops the closing null.
  static const char evil[] = "overwritten", fine[] = "track";
  zip_file_add(za, "../../escaped.txt", zip_source_buffer(za, evil, sizeof evil - 1, 0), 0);
  zip_file_add(za, "dir/track.wav", zip_source_buffer(za, fine, sizeof fine - 1, 0), 0);
  ASSERT_EQ(zip_close(za), 0);

  const QString target = path("a/b/zmtmp");
  ASSERT_TRUE(ExtractZipArchive(archive, {}, target));
  EXPECT_TRUE(logged("ERROR log: zip member refused: ../../escaped.txt"));
  EXPECT_EQ(slurp(target + "/track.wav"), "track");
  // From a/b/zmtmp, "../../" leads to a, so this is where the refused member would have landed.
  // One refused member does not stop the rest: the call returns true and track.wav is extracted.
  EXPECT_FALSE(QFileInfo::exists(path("a/escaped.txt")));
  EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"track.wav"});
}

}  // namespace zv
