// The side file shown beside a song: its kind and where it is found.
#include "playback/start/extra_file.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Sets the global ExtraFilePath and reads the kind that DetectExtraFileType() stores in
// CurrentSong. The extension decides, in any case, once the file has been found as given or under
// WSYNCROPATH. These globals outlive a case, so they are restored or cleared after each one.
class ExtraFile : public ::testing::Test {
protected:
  void SetUp() override { oldSync = WSYNCROPATH; }
  void TearDown() override {
    WSYNCROPATH = oldSync;
    ExtraFilePath.clear();
    ClearCurrentSong();
  }
  QString make(const std::string& name) { return test::writeFileBytes(QString::fromStdString(dir.file(name)), "x"); }
  test::TempDir dir;
  QString oldSync;
};

TEST_F(ExtraFile, KindByExtensionOfAnExistingFile) {
  const struct {
    const char* name;
    TExtraFile kind;
  } cases[] = {{"a.jpg", efImage}, {"a.BMP", efImage}, {"a.png", efImage}, {"a.gif", efImage}, {"a.jpeg", efImage},
               {"a.txt", efText},  {"a.Pdf", efPdf},   {"a.doc", efNone}};
  for (const auto& c : cases) {
    // Set anew for each row, so the .doc row shows that an unknown extension resets an earlier
    // kind to efNone.
    CurrentSong.ExtraType = efText;
    ExtraFilePath = make(c.name);
    DetectExtraFileType();
    EXPECT_EQ(CurrentSong.ExtraType, c.kind) << c.name;
  }
  CurrentSong.ExtraType = efPdf;
  ExtraFilePath = QString::fromStdString(dir.file("missing.jpg"));
  DetectExtraFileType();
  EXPECT_EQ(CurrentSong.ExtraType, efPdf);  // no file: unchanged
}

TEST_F(ExtraFile, NamesRelativeToTheSyncFolder) {
  make("sync/sheets/a.pdf");
  WSYNCROPATH = QString::fromStdString(dir.file("sync"));
  ExtraFilePath = "sheets/a.pdf";
  DetectExtraFileType();
  EXPECT_EQ(CurrentSong.ExtraType, efPdf);
  EXPECT_EQ(ExtraFileFullPath("sheets/a.pdf"), WSYNCROPATH + "/sheets/a.pdf");
  // A full path to an existing file comes back unchanged, without the sync folder put in front.
  const QString stored = make("b.txt");
  EXPECT_EQ(ExtraFileFullPath(stored), stored);
}

}  // namespace
}  // namespace zv
