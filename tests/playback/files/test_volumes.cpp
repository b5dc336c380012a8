// Volume queries, folder names of a path, and the folder picker driven as a user would.
#include "playback/files/volumes.h"
#include "../qstring_print.h"
#include "test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace zv {

// The volume and path tests feed literal paths to string-like queries and use a real TempDir only
// where the disk must answer. The dialog test drives a blocking folder picker from inside: an
// answer is queued on a timer first, and it runs in the event loop that the picker itself starts.
// Paths that cannot be looked up give -1 for sizes, and paths with no usable part give empty
// names.
TEST(Volumes, SpaceOfTheVolumeHoldingAPath) {
  test::TempDir dir;
  const QString p = QString::fromStdString(dir.path().string());
  const std::int64_t total = GetVolumeTotalMB(p), free = GetVolumeFreeMB(p);
  EXPECT_GT(total, 0);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, total);
  // -1 stands for "unknown", so that a full disk, with 0 MB free, can be told apart from a path
  // that does not exist.
  EXPECT_EQ(GetVolumeFreeMB(""), -1);
  EXPECT_EQ(GetVolumeTotalMB(p + "/no/such/folder"), -1);
}

TEST(Volumes, VolumeNames) {
  EXPECT_EQ(GetVolumeName("/Volumes/USB STICK/karaoke/a.mid"), "USB STICK");
  EXPECT_EQ(GetVolumeName("/Volumes/USB STICK"), "USB STICK");
  // Below /media and /run/media the first folder is the user's, so the volume is the part after
  // it; below /Volumes and /mnt it is the very next part.
  EXPECT_EQ(GetVolumeName("/media/anna/BASI 2024/x.mp3"), "BASI 2024");
  EXPECT_EQ(GetVolumeName("/run/media/anna/STICK/x.mp3"), "STICK");
  EXPECT_EQ(GetVolumeName("/mnt/songs/x.mp3"), "songs");
  EXPECT_FALSE(GetVolumeName("/home/anna/Documents/x.mp3").isEmpty());  // the system disk
  EXPECT_EQ(GetVolumeName("/home/a"), GetVolumeName("/media/anna"));     // no volume part: the system disk too
  EXPECT_EQ(GetVolumeName(""), "");
}

TEST(Volumes, ParentFolderNames) {
  // A folder counts only when a separator stands before it: "/b/c.mp3" gives "b", but "a/c.mp3"
  // gives nothing. Backslashes separate too, and the pair is joined with "/", so
  // "C:\songs\rock\c.mp3" gives "songs/rock". With no grandparent the longer form falls back to
  // the parent alone.
  const struct {
    const char* path;
    const char* parent;
    const char* withGrand;
  } cases[] = {
      {"/a/b/c.mp3", "b", "a/b"},     {"C:\\songs\\rock\\c.mp3", "rock", "songs/rock"},
      {"/b/c.mp3", "b", "b"},         {"/c.mp3", "", ""},
      {"c.mp3", "", ""},              {"a/c.mp3", "", ""},
      {"x/a/b/c.mp3", "b", "a/b"},    {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetParentFolderName(c.path, false), QString(c.parent)) << c.path;
    EXPECT_EQ(GetParentFolderName(c.path, true), QString(c.withGrand)) << c.path;
  }
}

TEST(Volumes, SelectFolderDialogOkAndCancel) {
  test::TempDir dir;
  const QString start = QString::fromStdString(dir.path().string());
  const QString chosen = QString::fromStdString(dir.file("sync"));
  QDir().mkpath(chosen);

  // Answers the dialog once it is up; a missing dialog fails the test instead of leaving it open forever.
  std::function<void(bool, int)> answer = [&](bool ok, int triesLeft) {
    // The values are copied because the timer fires after this call has returned; answer is taken
    // by reference so that it can queue itself again. With 200 tries left there are up to 201
    // looks 10 ms apart, about two seconds.
    QTimer::singleShot(10, [=, &answer] {
      QFileDialog* dlg = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dlg = d;
      if (!dlg) {
        if (triesLeft > 0) return answer(ok, triesLeft - 1);
        ADD_FAILURE() << "no folder dialog";
        return;
      }
      if (!ok) return dlg->reject();
      dlg->setDirectory(chosen);
      // accept() is protected in QFileDialog but public in QDialog; the call through the base
      // still reaches the override.
      static_cast<QDialog*>(dlg)->accept();
    });
  };
  QString folder = start;
  // The answer must be queued before the picker is called, since that call does not return until
  // the dialog is closed.
  answer(false, 200);
  EXPECT_FALSE(SelectFolderDialog("Choose the sync folder", folder));
  // Cancelling must leave the caller's folder as it was.
  EXPECT_EQ(folder, start);
  answer(true, 200);
  EXPECT_TRUE(SelectFolderDialog("Choose the sync folder", folder));
  // Compared as QDir, so a trailing slash or similar spelling does not matter.
  EXPECT_EQ(QDir(folder), QDir(chosen));
}

}  // namespace zv
