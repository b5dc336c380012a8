// Unpacking a zip song's MP3 and CD+G members into the player slot's temporary files.
#include "platform/zip/zip_archive.h"
#include "playback/services/lyrics_services.h"
#include "playback/start/cdg_zip.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Unpacks small zips made on the spot and looks at what arrives under LocalPath. checkCdgZipFile()
// first removes the current slot's old temp files, then takes the first MP3 and the CD+G member,
// and returns how many it unpacked: 2, 1 or 0. The slot number is part of the file names, so
// CurrentPlayerSlot has to be set before the call. The lyrics service is replaced by a counter to
// see that an open graphics file is closed.
struct CdgCloser : LyricsServices {
  int closed = 0;
  void CloseCdg() override { ++closed; }
};

// Slot 1 is chosen so that its temp_1 names differ from those of slot 0, the value restored
// afterwards. LocalPath and the lyrics service are process-wide and go back too.
class CdgZip : public ::testing::Test {
protected:
  void SetUp() override {
    oldLocal = LocalPath;
    LocalPath = path("local");
    previous = InstallLyricsServices(&lyrics);
    CurrentPlayerSlot = 1;
  }
  void TearDown() override {
    InstallLyricsServices(previous);
    LocalPath = oldLocal;
    CurrentPlayerSlot = 0;
  }
  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  // A zip of members named like the given files, holding their names as content.
  QString zipOf(const std::string& name, const QStringList& members) {
    QStringList files;
    // Each member holds its own name, so the content of a temp file tells which member it came
    // from.
    for (const QString& m : members) files << test::writeFileBytes(path("src/" + m.toStdString()), m.toUtf8());
    QString error;
    EXPECT_TRUE(zip::writeArchive(path(name), {}, files, false, error)) << error.toStdString();
    return path(name);
  }
  static bool exists(const QString& p) { return QFileInfo::exists(p); }

  test::TempDir dir;
  CdgCloser lyrics;
  LyricsServices* previous = nullptr;
  QString oldLocal;
};

TEST_F(CdgZip, FirstMp3AndCdgGoToTheSlotsTempFiles) {
  const QString zip = zipOf("song.zip", {"notes.txt", "Track.MP3", "other.mp3", "Track.cdg"});
  // Extensions match in any case and archive order decides: Track.MP3 comes before other.mp3,
  // which is not used.
  EXPECT_EQ(checkCdgZipFile(zip), 2);
  EXPECT_EQ(CdgZipTempMp3Path(), LocalPath + "/temp_1.mp3");
  EXPECT_EQ(test::readFileBytes(LocalPath + "/temp_1.mp3"), "Track.MP3");
  EXPECT_EQ(test::readFileBytes(LocalPath + "/temp_1.cdg"), "Track.cdg");
  EXPECT_EQ(lyrics.closed, 1);
}

TEST_F(CdgZip, WithoutMp3NothingIsUnpackedAndOldFilesAreGone) {
  test::writeFileBytes(LocalPath + "/temp_1.mp3", "old song");
  test::writeFileBytes(LocalPath + "/temp_1.cdg", "old graphics");
  test::writeFileBytes(LocalPath + "/temp_0.mp3", "the other slot's song");
  // Graphics without a song count as nothing, yet the slot's old pair is still removed. Files of
  // slot 0 stay, since the other player may be using them.
  EXPECT_EQ(checkCdgZipFile(zipOf("graphics.zip", {"Track.cdg"})), 0);
  EXPECT_FALSE(exists(LocalPath + "/temp_1.mp3"));
  EXPECT_FALSE(exists(LocalPath + "/temp_1.cdg"));
  EXPECT_TRUE(exists(LocalPath + "/temp_0.mp3"));

  EXPECT_EQ(checkCdgZipFile(zipOf("audio.zip", {"Track.mp3"})), 1);
  EXPECT_TRUE(exists(LocalPath + "/temp_1.mp3"));
  EXPECT_FALSE(exists(LocalPath + "/temp_1.cdg"));
}

TEST_F(CdgZip, UnreadableZipGivesZeroAndItsReasonWithoutRaising) {
  // The first file begins with a zip signature but has no directory, the second does not exist;
  // both must report through the error string.
  for (const QString& zip : {test::writeFileBytes(path("fake.zip"), "PK\x03\x04 not a zip"), path("missing.zip")}) {
    QString error;
    EXPECT_EQ(checkCdgZipFile(zip, &error), 0);
    EXPECT_FALSE(error.isEmpty()) << zip.toStdString();
    EXPECT_FALSE(exists(LocalPath + "/temp_1.mp3"));
  }
}

}  // namespace
}  // namespace zv
