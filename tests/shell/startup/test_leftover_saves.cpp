// The start clears what killed saves left beside the program's own files, and nothing else.
#include "../shell_fixture.h"

#include "playback/players/zmt_package.h"
#include "playback/state/paths.h"
#include "shell/startup/data_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv::test {
namespace {

using LeftoverSavesTest = ShellTest;

TEST_F(LeftoverSavesTest, TheStartDeletesTheCopiesOfKilledSavesOnly) {
  SetDataPaths();
  ASSERT_TRUE(CreateDataFolders().isEmpty());
  struct Case {
    QString path;
    bool kept;
  };
  const std::vector<Case> cases = {
      {OptionsFilePath + ".part-a1B2c3", false},               // a rewrite beside the options
      {StoreFolder + "/song.mp3.zvs.part-Zz9x0Q", false},      // per-song settings
      {HistoryFolder + "/2026-12-16.csv.part-000000", false},  // the history
      {LocalPath + "login.ini.part-QQQQQQ", false},
      {TempFolder + "/song.zmt.part-0badf00d", false},         // an archive
      {TempFolder + "/song.zmt.part-0badf00d.x1y2z3", false},  // the zip library's copy of it
      {ZmtFolder() + "/zmt_syn.ztx.part-xyzXYZ", false},       // the package's working folder
      {DatabaseFilePath + ".part", false},                     // a database copy
      {DataFolder + "/my list.ini", true},                     // a whole file
      {DataFolder + "/notes.part", true},                      // names the saves never write
      {DataFolder + "/song.mp3.part-abc", true},
      {DataFolder + "/song.mp3.part-abcdefg", true},
      {DataFolder + "/song.mp3.part-0badf00d9", true},
      {DataFolder + "/song.mp3.backup", true},
      {StoreFolder + "/.part-a1B2c3", true},
      {DatabaseFolder + "/other.db.part", true},
      {ExportedSongsFolder + "/song.mp3.part-a1B2c3", true},   // the user's songs
      {ImportedSongsFolder + "/song.mp3.part-a1B2c3", true},
      {StoreFolder + "/sub/song.mp3.zvs.part-a1B2c3", true},   // below the folders
  };
  for (const Case& c : cases) {
    QDir().mkpath(QFileInfo(c.path).absolutePath());
    QFile f(c.path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.path.toStdString();
    f.write("x");
  }
  // A folder and a link of a leftover's name are never followed or removed.
  const QString folder = StoreFolder + "/kept.zvs.part-a1B2c3";
  const QString link = StoreFolder + "/link.zvs.part-a1B2c3";
  ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
  ASSERT_TRUE(QFile::link(DataFolder + "/my list.ini", link));

  start();
  ASSERT_NE(wMainW, nullptr);
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(c.path), c.kept) << c.path.toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + "/inside"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(DataFolder + "/my list.ini"));
}

}  // namespace
}  // namespace zv::test
