// The side files beside a song (CD+G graphics, timed lines) in every spelling a copied library has, and
// the kept folder listing that answers the look-ups in another mix of case.
#include "playback/files/folder_names.h"
#include "playback/start/side_paths.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

// A folder as a library has it: written long ago, so that a change made now gives it a new time.
void makeOld(const QString& folder) {
  // Without the step back of an hour, a file added in the same clock tick as the listing could
  // leave the folder's time equal, and the kept listing would still look current.
  fs::last_write_time(fs::path(folder.toStdString()), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Each row looks three times: with no listing kept, again with nothing changed, and after the
// row's change. The song's name must match in exact case, while the extension may have any. The
// order of preference is the extension as asked, then all upper case, then other mixes by name,
// where "Song.Cdg" precedes "Song.cDg" because capitals sort first.
TEST(SideFiles, EverySpellingBeforeAndAfterTheFolderChanges) {
  enum Change { kNone, kAdd, kRemove, kRemoveFolder };
  const struct Case {
    const char* what;
    std::vector<const char*> files;  // beside "Song.mp3"
    const char* extension;
    const char* first;  // what the first look-up finds ("" for nothing)
    Change change;
    const char* changed;  // the file added or removed
    const char* after;    // what the look-up finds after the change
  } cases[] = {
      {"the name itself", {"Song.cdg"}, "cdg", "Song.cdg", kNone, "", "Song.cdg"},
      {"the extension in upper case", {"Song.CDG"}, "cdg", "Song.CDG", kNone, "", "Song.CDG"},
      {"both direct names: the name itself first", {"Song.CDG", "Song.cdg"}, "cdg", "Song.cdg", kNone, "", "Song.cdg"},
      {"another mix of case", {"Song.Lrc"}, "lrc", "Song.Lrc", kNone, "", "Song.Lrc"},
      {"two other mixes: the first in name order", {"Song.cDg", "Song.Cdg"}, "cdg", "Song.Cdg", kNone, "", "Song.Cdg"},
      {"another case of the name is another song", {"SONG.cdg", "song.cdg"}, "cdg", "", kNone, "", ""},
      {"another extension", {"Song.cdg"}, "lrc", "", kNone, "", ""},
      {"added after the folder was read", {}, "cdg", "", kAdd, "Song.cdG", "Song.cdG"},
      {"removed after the folder was read", {"Song.Cdg"}, "cdg", "Song.Cdg", kRemove, "Song.Cdg", ""},
      {"a direct name added beside another mix", {"Song.Cdg"}, "cdg", "Song.Cdg", kAdd, "Song.cdg", "Song.cdg"},
      {"the folder gone after it was read", {"Song.Cdg"}, "cdg", "Song.Cdg", kRemoveFolder, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each row, so a listing kept for an earlier row cannot answer for this
    // one.
    test::TempDir dir;
    const QString folder = QString::fromStdString(dir.file("songs"));
    const QString song = test::writeFileBytes(folder + "/Song.mp3", "x");
    for (const char* f : c.files) test::writeFileBytes(folder + "/" + f, "x");
    // Comes after the last write, since creating a file sets the folder's time to now again.
    makeOld(folder);
    // Turns a table entry into the full path the look-up returns; an empty entry means a null
    // path.
    const auto expect = [&](const char* name) { return *name ? folder + "/" + name : QString(); };
    EXPECT_EQ(FindSongSideFile(song, c.extension), expect(c.first));
    EXPECT_EQ(FindSongSideFile(song, c.extension), expect(c.first)) << "the kept listing answers the same";
    if (c.change == kAdd) test::writeFileBytes(folder + "/" + c.changed, "x");
    if (c.change == kRemove) QFile::remove(folder + "/" + c.changed);
    if (c.change == kRemoveFolder) QDir(folder).removeRecursively();
    // A listing that is out of date would still name a removed file, or miss an added one.
    EXPECT_EQ(FindSongSideFile(song, c.extension), expect(c.after));
  }
}

// Without read permission the folder can be entered but not listed. The direct spellings are tried
// and do not exist, and Song.Cdg can be learnt from a listing alone.
TEST(SideFiles, AFolderThatCannotBeReadHasNoneAndIsReadOnceItCan) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder";
  test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("locked"));
  const QString song = test::writeFileBytes(folder + "/Song.mp3", "x");
  test::writeFileBytes(folder + "/Song.Cdg", "x");
  const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  QFile::setPermissions(folder, QFile::ExeOwner);  // names can be tried, not listed
  EXPECT_EQ(FindSongSideFile(song, "cdg"), QString());
  // Changing permissions does not alter the folder's modification time, so a failed listing must
  // not be kept as an empty one. Full rights also let the temporary directory be deleted.
  QFile::setPermissions(folder, all);
  EXPECT_EQ(FindSongSideFile(song, "cdg"), folder + "/Song.Cdg");
}

// The 600 look-ups share one listing, where reading the folder for each would make the cost grow
// with the square of the number of songs.
TEST(SideFiles, OneListingPerFolderUntilItChanges) {
  test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("many"));
  QStringList songs;
  for (int i = 0; i < 300; ++i) songs << test::writeFileBytes(folder + QString("/Song %1.mp3").arg(i), "x");
  test::writeFileBytes(folder + "/Song 7.Cdg", "x");
  makeOld(folder);
  // The counter runs for the whole process, so differences are compared, not totals.
  const int before = FolderListingCount();
  for (const QString& s : songs) {
    FindSongSideFile(s, "cdg");
    FindSongSideFile(s, "lrc");
  }
  EXPECT_EQ(FolderListingCount() - before, 1);
  EXPECT_EQ(FindSongSideFile(songs[7], "cdg"), folder + "/Song 7.Cdg");
  // The new file changes the folder's time, which makes the next look-up list it again. The
  // look-up of song 7 just before was still served from the first listing, so the difference ends
  // at 2.
  test::writeFileBytes(folder + "/Song 8.LrC", "x");
  EXPECT_EQ(FindSongSideFile(songs[8], "lrc"), folder + "/Song 8.LrC");
  EXPECT_EQ(FolderListingCount() - before, 2);
}

}  // namespace
}  // namespace zv
