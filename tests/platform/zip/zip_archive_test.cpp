// Zip archives: round trips, the classic password, flat extraction, refused member names, damaged input.
#include "platform/zip/zip_archive.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <zip.h>

using namespace zv;
using zv::test::TempDir;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QString makeFile(const TempDir& dir, const std::string& name, const QByteArray& bytes) {
  return zv::test::writeFileBytes(q(dir.file(name)), bytes);
}

QByteArray slurp(const QString& path) { return zv::test::readFileBytes(path); }

// 13 bytes repeated 2000 times make 26000 bytes that deflate shrinks greatly, so stored and
// deflated entries really differ.
QByteArray compressible() { return QByteArray("karaoke line ").repeated(2000); }

// An archive whose member names are written as given, as a hostile archive would have them.
void writeRawArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members) {
  int err = 0;
  // Uses libzip directly because zip::writeArchive names members after their files and so could
  // not produce these names.
  zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  // The members' bytes are read at zip_close and stay ours (libzip does not take an empty buffer over).
  for (const auto& [name, data] : members) {
    zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
    // The archive takes the source over only when the add succeeds. After a failure it is still
    // ours to free, and zip_discard drops the archive without writing it.
    if (zip_file_add(za, name.constData(), src, 0) < 0) {
      zip_source_free(src);
      zip_discard(za);
      FAIL() << name.constData();
    }
  }
  // libzip writes the file at this point, so errors in the members' data can surface here too.
  ASSERT_EQ(zip_close(za), 0);
}

}  // namespace

TEST(ZipArchive, WritesStoredAndDeflatedEntriesUnderTheirFileNames) {
  TempDir dir;
  const QString a = makeFile(dir, "one/track1.wav", compressible());
  // The explicit length matters: the data begins with a zero byte, and without it the array would
  // be empty.
  const QString b = makeFile(dir, "two/_zmtheader.h", QByteArray("\x00\x01\x02\xff", 4));
  for (bool storeOnly : {true, false}) {
    const QString archive = q(dir.file(storeOnly ? "stored.zip" : "deflated.zip"));
    QString error;
    ASSERT_TRUE(zip::writeArchive(archive, {}, {a, b}, storeOnly, error)) << error.toStdString();
    QList<zip::Entry> entries;
    ASSERT_TRUE(zip::listEntries(archive, entries, error));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "track1.wav");
    EXPECT_EQ(entries[1].name, "_zmtheader.h");
    EXPECT_EQ(entries[0].stored, storeOnly);
    EXPECT_FALSE(entries[0].encrypted);
    QByteArray data;
    // The member is asked for without its folder, since "one/track1.wav" is stored as
    // "track1.wav".
    ASSERT_TRUE(zip::readEntry(archive, "track1.wav", {}, data, error));
    EXPECT_EQ(data, compressible());
    ASSERT_TRUE(zip::readEntry(archive, "_zmtheader.h", {}, data, error));
    EXPECT_EQ(data, QByteArray("\x00\x01\x02\xff", 4));
  }
  // No temporary archive is left beside the real ones.
  EXPECT_EQ(QDir(q(dir.path().string())).entryList({"*.part-*"}, QDir::Files).size(), 0);
}

TEST(ZipArchive, PasswordArchiveNeedsItsPassword) {
  TempDir dir;
  const QString track = makeFile(dir, "a.mp3", compressible());
  const QString archive = q(dir.file("package.zmt"));
  QString error;
  // Stored and encrypted at once: the password must work without compression, and both flags are
  // checked below.
  ASSERT_TRUE(zip::writeArchive(archive, "Pa55word", {track}, true, error)) << error.toStdString();

  QList<zip::Entry> entries;
  ASSERT_TRUE(zip::listEntries(archive, entries, error));
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].encrypted);
  EXPECT_TRUE(entries[0].stored);

  QByteArray data;
  EXPECT_TRUE(zip::readEntry(archive, "a.mp3", "Pa55word", data, error));
  EXPECT_EQ(data, compressible());
  // No password and a wrong one both fail. Only for the missing one is the message required to
  // speak of a password.
  EXPECT_FALSE(zip::readEntry(archive, "a.mp3", {}, data, error));
  EXPECT_TRUE(error.contains("password", Qt::CaseInsensitive)) << error.toStdString();
  EXPECT_FALSE(zip::readEntry(archive, "a.mp3", "wrong", data, error));

  zip::ExtractReport report;
  TempDir out;
  EXPECT_FALSE(zip::extractAll(archive, "wrong", q(out.path().string()), {}, report, error));
  // A member that fails to decrypt must not leave a partial file in the folder.
  EXPECT_TRUE(QDir(q(out.path().string())).isEmpty());

  // The folder was just found empty, so the file compared below can only come from the tool. Where
  // unzip is not installed this part is skipped.
  if (zv::test::haveTool("unzip")) {  // a standard unzip tool opens it with the password
    const std::string cmd = "unzip -q -P Pa55word '" + archive.toStdString() + "' -d '" + out.path().string() + "'";
    ASSERT_TRUE(zv::test::runTool(cmd));
    EXPECT_EQ(slurp(q(out.file("a.mp3"))), compressible());
  }
}

TEST(ZipArchive, ReplacesAnArchiveOnlyWhenTheNewOneIsComplete) {
  TempDir dir;
  const QString a = makeFile(dir, "a.txt", "first");
  const QString b = makeFile(dir, "b.txt", "second");
  const QString archive = q(dir.file("x.zip"));
  QString error;
  ASSERT_TRUE(zip::writeArchive(archive, {}, {a, b}, false, error));

  // A missing file or two files of one name fail before anything is touched.
  const QByteArray before = slurp(archive);
  // The first file in the list is good and the second is missing, so the failure must not leave an
  // archive with only the first.
  EXPECT_FALSE(zip::writeArchive(archive, {}, {a, q(dir.file("missing.txt"))}, false, error));
  EXPECT_TRUE(error.contains("missing.txt"));
  // Folders are dropped from member names, so other/a.txt would become a second "a.txt". An empty
  // list is refused as well.
  const QString twin = makeFile(dir, "other/a.txt", "twin");
  EXPECT_FALSE(zip::writeArchive(archive, {}, {a, twin}, false, error));
  EXPECT_FALSE(zip::writeArchive(archive, {}, {}, false, error));
  // Comparing all the bytes shows that none of the three failed calls rewrote the archive.
  EXPECT_EQ(slurp(archive), before);

  // A new archive replaces the old one and holds only the listed files.
  ASSERT_TRUE(zip::writeArchive(archive, {}, {b}, false, error));
  QList<zip::Entry> entries;
  ASSERT_TRUE(zip::listEntries(archive, entries, error));
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].name, "b.txt");
}

TEST(ZipArchive, MemberFileNames) {
  // The result is the last part of the name, with "/" and "\" both taken as separators. A ".."
  // part anywhere, a leading slash or a drive letter gives an empty result, and so does a name
  // with no file at its end. "..name.txt" passes because its dots are only the start of a longer
  // part.
  const struct {
    const char* member;
    const char* file;  // empty: refused or skipped
  } cases[] = {
      {"track.wav", "track.wav"},    {"sub/dir/track.wav", "track.wav"}, {"sub\\track.wav", "track.wav"},
      {"../evil.txt", ""},           {"a/../../evil.txt", ""},            {"..\\evil.txt", ""},
      {"/etc/evil.txt", ""},         {"C:/evil.txt", ""},                 {"c:evil.txt", ""},
      {"folder/", ""},               {"", ""},                            {"a/.", ""},
      {"..name.txt", "..name.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(zip::memberFileName(c.member), QString(c.file)) << c.member;
}

TEST(ZipArchive, ExtractsFlatAndRefusesMembersThatLeaveTheFolder) {
  TempDir dir;
  const QString archive = q(dir.file("hostile.zip"));
  // Two names that point outside, a bare folder, a nested file and a plain one. The folder is
  // passed over without being reported, so the refused list has two entries and not three.
  writeRawArchive(archive, {{"../evil.txt", "x"},
                            {"/tmp/zv-absolute-evil.txt", "x"},
                            {"folder/", ""},
                            {"folder/deep/good.txt", "good"},
                            {"top.txt", "top"}});
  const QString target = q(dir.file("out"));
  QDir().mkpath(target);
  zip::ExtractReport report;
  QString error;
  std::vector<int> seen;
  // One refused member does not fail the extraction; the call succeeds and tells of it in the
  // report.
  ASSERT_TRUE(zip::extractAll(archive, {}, target, [&](int p) { seen.push_back(p); }, report, error))
      << error.toStdString();
  EXPECT_EQ(report.refused, QStringList({"../evil.txt", "/tmp/zv-absolute-evil.txt"}));
  // Sorted by name to make the order predictable. "folder/deep/good.txt" lands directly in the
  // target, with no folders made.
  EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), QStringList({"good.txt", "top.txt"}));
  EXPECT_EQ(slurp(target + "/good.txt"), "good");
  // Joined to the target folder "out", "../evil.txt" would have landed right here.
  EXPECT_FALSE(QFileInfo::exists(q(dir.file("evil.txt"))));
  EXPECT_FALSE(QFileInfo::exists("/tmp/zv-absolute-evil.txt"));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  // Progress may repeat a value but must not go back, and it ends at exactly 100.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(ZipArchive, DamagedArchivesGiveAClearError) {
  TempDir dir;
  const QString good = q(dir.file("good.zip"));
  const QString src = makeFile(dir, "song.txt", compressible());
  QString error;
  ASSERT_TRUE(zip::writeArchive(good, {}, {src}, false, error));
  const QByteArray bytes = slurp(good);

  const QString notZip = makeFile(dir, "not.zip", "this is not an archive at all, just text");
  // A zip keeps its directory at the end, so the first half of the file has lost it and cannot be
  // opened as an archive.
  const QString cut = makeFile(dir, "cut.zip", bytes.left(bytes.size() / 2));
  QByteArray flipped = bytes;
  // The local header takes 30 bytes and the name "song.txt" 8 more, so byte 60 lies beyond both.
  // XOR with a nonzero value changes every byte it touches.
  for (int i = 60; i < 90; ++i) flipped[i] = char(flipped[i] ^ 0x5a);  // inside the deflated data
  const QString bad = makeFile(dir, "bad.zip", flipped);

  for (const QString& archive : {notZip, cut, q(dir.file("missing.zip")), bad}) {
    // Each archive gets its own folder, such as "out-cut", so a leftover file can be blamed on the
    // right one.
    const QString target = q(dir.file("out-" + QFileInfo(archive).baseName().toStdString()));
    QDir().mkpath(target);
    zip::ExtractReport report;
    // Cleared so that the message checked below belongs to this archive and not to the one before.
    error.clear();
    EXPECT_FALSE(zip::extractAll(archive, {}, target, {}, report, error)) << archive.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(target).isEmpty()) << "half-written file from " << archive.toStdString();
  }
  QList<zip::Entry> entries;
  EXPECT_FALSE(zip::listEntries(notZip, entries, error));
  // The message has to name the archive, so that a user with many files knows which one is
  // damaged.
  EXPECT_TRUE(error.contains("not.zip")) << error.toStdString();
}

// A member flagged with a strong encryption libzip cannot decode (found by fuzzing the package reader): a
// clear error, and nothing of the archive left behind (libzip 1.7 leaked it when asked to open the member).
TEST(ZipArchive, UnknownEncryptionIsRefusedWithoutALeak) {
  TempDir dir;
  const QString src = makeFile(dir, "_zmtheader.h", compressible());
  const QString archive = q(dir.file("strong.zmt"));
  QString error;
  ASSERT_TRUE(zip::writeArchive(archive, "secret", {src}, false, error));
  QByteArray bytes = slurp(archive);
  // These four bytes open an entry of the central directory. The local header comes before it, so
  // a position of 0 would be as wrong as -1.
  const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
  ASSERT_GT(central, 0);
  // The flags are a two-byte little-endian field at offset 8 of the entry, so bit 6 is in the
  // first of them. The copy of the flags in the local header stays as it was.
  bytes[central + 8] = char(bytes[central + 8] | 0x40);  // general purpose flags: strong encryption
  // Written under the same name, so "archive" now leads to the altered bytes.
  makeFile(dir, "strong.zmt", bytes);

  QByteArray data;
  error.clear();
  // The password is the right one, so the refusal can only be about the encryption method.
  EXPECT_FALSE(zip::readEntry(archive, "_zmtheader.h", "secret", data, error));
  EXPECT_TRUE(error.contains("Encryption method not supported")) << error.toStdString();
  EXPECT_TRUE(data.isEmpty());
  const QString target = q(dir.file("out"));
  QDir().mkpath(target);
  zip::ExtractReport report;
  EXPECT_FALSE(zip::extractAll(archive, "secret", target, {}, report, error));
  EXPECT_TRUE(QDir(target).isEmpty());
}
