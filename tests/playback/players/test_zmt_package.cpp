// Multitrack packages: the header record's layout, unpacking into the working folder, reading the header.
#include "../log_capture.h"
#include "playback/files/file_error.h"
#include "playback/files/zipper.h"
#include "playback/players/zmt_package.h"
#include "playback/state/paths.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zip.h>

namespace zv {
namespace {

// Follows a package from its fixed-layout header record to the unpacked working folder. Setters
// and getters of Tzmt work on one byte array, whose offsets are pinned down here because those
// bytes are what goes into the archive. readZmt() unpacks an archive into the folder zmtmp under
// TempFolder and then fills the record from the header file there; a false result means the
// package is not usable. WriteZmtHeader() goes the other way and puts a record into an emptied
// folder. TempFolder and the package password are globals that both directions depend on.
TEST(ZmtHeader, FieldsSitAtTheirOffsets) {
  Tzmt h;
  h.setTitle(QString::fromUtf8("Caffè"));
  h.setMaintrack("main.wav");
  h.setLocName(9, "0123456789abcdefXYZ");  // cut to the slot's 16 bytes, no zero left
  h.setLocPos(9, -2);
  h.setNumericExtra(0, 0x0105);
  h.setHaveTags(1, -1);
  EXPECT_EQ(h.bytes[4], 0xE8);  // Windows-1252
  // The ninth byte compared is the zero that ends a name shorter than its field.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&h.bytes[1024]), 9), QByteArray("main.wav\0", 9));
  // Ten slots of 16 bytes start at 5869. Slot 9 ends at 6028, right before the positions at 6029,
  // so a longer name would run into them.
  EXPECT_EQ(h.bytes[5869 + 9 * 16 + 15], 'f');
  // Positions take 4 bytes each, low byte first: entry 9 starts at 6029 + 36 and -2 is stored as
  // FE FF FF FF.
  EXPECT_EQ(h.bytes[6029 + 36], 0xFE);
  EXPECT_EQ(h.bytes[6029 + 39], 0xFF);
  EXPECT_EQ(h.bytes[6069], 0x05);
  EXPECT_EQ(h.bytes[6070], 0x01);
  EXPECT_EQ(h.bytes[6085 + 2], 0xFF);
  EXPECT_EQ(h.bytes[6596], 0);
  EXPECT_EQ(h.title(), QString::fromUtf8("Caffè"));
  EXPECT_EQ(h.locName(9), "0123456789abcdef");
  EXPECT_EQ(h.locPos(9), -2);
  EXPECT_EQ(h.numericExtra(0), 0x0105);
  EXPECT_EQ(h.haveTags(1), -1);
  EXPECT_EQ(h.locPos(10), 0);  // outside the record: nothing
}

// Points the global TempFolder into a temporary directory, so the working folder is made and
// emptied there. Both globals are put back even when a case stops at a failed ASSERT.
class ZmtPackage : public ::testing::Test {
protected:
  void SetUp() override {
    oldTemp = TempFolder;
    TempFolder = path("temp");
    QDir().mkpath(TempFolder);
  }
  void TearDown() override {
    TempFolder = oldTemp;
    ZmtPackagePassword = kDefaultZmtPackagePassword;
  }
  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  // A package of a header (its bytes as given) and tracks named `tracks`, made with the package password.
  QString package(const std::string& name, const QByteArray& header, const QStringList& tracks) {
    // A source folder for each package name keeps equally named tracks of different packages
    // apart.
    const QString src = path("src-" + name);
    QStringList files;
    // A null array leaves the header out of the archive, while an empty but non-null one would be
    // stored as an empty file.
    if (!header.isNull()) files << test::writeFileBytes(src + "/_zmtheader.h", header);
    for (const QString& t : tracks) files << test::writeFileBytes(src + "/" + t, t.toUtf8());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(CreateZipArchive(path(name), ZmtPackagePassword, files, true));
    return path(name);
  }
  // Extra bytes go behind the record, for a header file longer than Tzmt::kSize; such a file is
  // still accepted.
  static QByteArray headerBytes(const QString& mainTrack, int extra = 0) {
    Tzmt h;
    h.setTitle("Song");
    h.setMaintrack(mainTrack);
    return QByteArray(reinterpret_cast<const char*>(h.bytes.data()), Tzmt::kSize) + QByteArray(extra, 'z');
  }
  QStringList folderFiles() const { return QDir(ZmtFolder()).entryList(QDir::Files, QDir::Name); }

  test::TempDir dir;
  QString oldTemp;
};

TEST_F(ZmtPackage, ReadingReplacesTheFilesOfThePreviousPackage) {
  Tzmt h;
  ASSERT_TRUE(readZmt(package("one.zmt", headerBytes("a.wav"), {"a.wav", "b.mp3"}), h));
  QDir(ZmtFolder()).mkdir("keep");
  ASSERT_TRUE(readZmt(package("two.zmt", headerBytes("c.wav", 500), {"c.wav"}), h));
  EXPECT_EQ(h.title(), "Song");
  EXPECT_EQ(h.maintrack(), "c.wav");
  EXPECT_EQ(ZmtMainTrackPath(h), TempFolder + "/zmtmp/c.wav");
  EXPECT_EQ(folderFiles(), QStringList({"_zmtheader.h", "c.wav"}));
  EXPECT_TRUE(QFileInfo(ZmtFolder() + "/keep").isDir());  // only files at the top are removed
}

// Failures differ in what they leave behind. A file that is no zip, or a wrong password, leaves no
// working folder; a short or absent header is found after unpacking, so the tracks are already
// there.
TEST_F(ZmtPackage, BrokenPackagesAreInvalid) {
  test::LogCapture log;
  const QString notZip = test::writeFileBytes(path("fake.zmt"), "definitely not a zip");
  Tzmt h;
  h.setTitle("untouched");
  EXPECT_FALSE(readZmt(notZip, h));
  EXPECT_FALSE(QFileInfo::exists(ZmtFolder()));  // no working folder left
  EXPECT_EQ(h.title(), "untouched");

  // Cut to 6,596 bytes, the header lacks at least the byte at index 6596 that the record has.
  EXPECT_FALSE(readZmt(package("short.zmt", headerBytes("a.wav").left(6596), {"a.wav"}), h));
  EXPECT_FALSE(readZmt(package("noheader.zmt", QByteArray(), {"a.wav"}), h));
  EXPECT_EQ(folderFiles(), QStringList({"a.wav"}));  // the tracks stay
  // One line each for the short and the absent header; the file that is no zip adds none.
  EXPECT_EQ(log.lines().filter("readZmt exception log: ").size(), 2);

  // package() encrypts with whatever password is current, so it is changed for the making and put
  // back before the reading.
  ZmtPackagePassword = "anotherpassword";
  const QString other = package("other.zmt", headerBytes("a.wav"), {"a.wav"});
  ZmtPackagePassword = kDefaultZmtPackagePassword;
  EXPECT_FALSE(readZmt(other, h));
  EXPECT_FALSE(QFileInfo::exists(ZmtFolder()));
  for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(kDefaultZmtPackagePassword)) << line.toStdString();
}

TEST_F(ZmtPackage, NamesThatWouldLeaveTheFolderMakeThePackageInvalid) {
  Tzmt h;
  // Each of these main track names has to fail, although the archive itself is sound and holds
  // a.wav.
  for (const char* main : {"../evil.wav", "/etc/passwd", "", ".."}) {
    EXPECT_FALSE(readZmt(package("main.zmt", headerBytes(main), {"a.wav"}), h)) << main;
  }
  // A main track inside a folder of the package is taken by its base name.
  ASSERT_TRUE(readZmt(package("sub.zmt", headerBytes("tracks/a.wav"), {"a.wav"}), h));
  EXPECT_EQ(ZmtMainTrackPath(h), TempFolder + "/zmtmp/a.wav");

  // A member stored under a name that climbs out of the folder.
  const QString archive = path("climb.zmt");
  int err = 0;
  // Built with libzip directly, because package() takes its member names from real files and
  // cannot store one that climbs.
  zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  // libzip does not copy this buffer and reads it in zip_close(), so it must live until then.
  const QByteArray header = headerBytes("a.wav");
  zip_file_add(za, "_zmtheader.h", zip_source_buffer(za, header.constData(), zip_uint64_t(header.size()), 0), 0);
  zip_file_add(za, "../../escaped.wav", zip_source_buffer(za, "x", 1, 0), 0);
  ASSERT_EQ(zip_close(za), 0);
  EXPECT_FALSE(readZmt(archive, h));
  // Seen from temp/zmtmp, "../.." is the root of the test directory; the next check covers a climb
  // of one level.
  EXPECT_FALSE(QFileInfo::exists(path("escaped.wav")));
  EXPECT_FALSE(QFileInfo::exists(TempFolder + "/escaped.wav"));
}

TEST_F(ZmtPackage, WritingAHeaderStartsAFreshFolder) {
  Tzmt h;
  ASSERT_TRUE(readZmt(package("one.zmt", headerBytes("a.wav"), {"a.wav"}), h));
  h.setTitle("New");
  const QString written = WriteZmtHeader(h);
  EXPECT_EQ(written, TempFolder + "/zmtmp/_zmtheader.h");
  EXPECT_EQ(folderFiles(), QStringList({"_zmtheader.h"}));
  EXPECT_EQ(test::readFileBytes(written), QByteArray(reinterpret_cast<const char*>(h.bytes.data()), Tzmt::kSize));

  // No folder can be made below a plain file, so the write has to throw instead of returning a
  // path.
  TempFolder = test::writeFileBytes(path("plainfile"), "x");  // a temp "folder" that is a file
  EXPECT_THROW(WriteZmtHeader(h), FileError);
}

}  // namespace
}  // namespace zv
