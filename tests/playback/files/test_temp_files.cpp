// Emptying the unpacking folder, deleting the temp folder at exit, and windows found by name.
#include "playback/files/temp_files.h"
#include "playback/gui/forms.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Each test builds a small folder tree inside a TempDir, runs the routine on it and compares what
// is left on disk with what was expected. The deletion tests check both sides: the entries that
// must go, and the subfolders or link targets that must stay. The form test works on a live
// top-level widget that the routines find through its object name alone.
void touch(const QString& path) { test::writeFileBytes(path, {}); }

// Hidden has to be asked for, otherwise a leftover ".hidden" would go unseen. Sorting by name lets
// the result be compared as a plain list.
QStringList namesIn(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name); }

}  // namespace

TEST(TempFiles, DeleteMatchingFiles) {
  test::TempDir dir;
  const QString f = QString::fromStdString(dir.path().string());
  for (const char* n : {"a.wav", "b.mp3", "_zmtheader.h", "noext", ".hidden"}) touch(f + "/" + n);
  touch(f + "/sub/inner.wav");
  DeleteMatchingFiles(f, "*.wav");
  EXPECT_EQ(namesIn(f), QStringList({".hidden", "_zmtheader.h", "b.mp3", "noext", "sub"}));
  // "*.*" also takes names without a dot, such as "noext", and hidden files, but does not go into
  // folders: sub and its inner.wav stay, though "*.wav" and "*.*" both match that file.
  DeleteMatchingFiles(f, "*.*");
  EXPECT_EQ(namesIn(f), QStringList({"sub"}));
  EXPECT_EQ(namesIn(f + "/sub"), QStringList({"inner.wav"}));
  DeleteMatchingFiles(f + "/missing", "*.*");  // nothing to do, no failure
}

TEST(TempFiles, DeleteTempFolderRemovesLinksNotTheirTargets) {
  test::TempDir dir;
  const QString root = QString::fromStdString(dir.path().string());
  const QString keep = root + "/songs/keep.mp3";
  touch(keep);
  // TempFolder is shared by the whole program, so it is put back at the end. The checks in between
  // are EXPECT and not ASSERT, because an early return would leave it pointing into a deleted
  // folder.
  const QString oldTemp = TempFolder;
  TempFolder = root + "/data/temp";
  touch(TempFolder + "/zmtmp/track.wav");
  // A recursive delete that followed this link would empty songs and take keep.mp3 with it. The
  // touch above comes first because the link needs an existing temp folder to sit in.
  std::filesystem::create_directory_symlink((root + "/songs").toStdString(), (TempFolder + "/linked").toStdString());
  DeleteTempFolder();
  EXPECT_FALSE(QFileInfo::exists(TempFolder));
  EXPECT_TRUE(QFileInfo::exists(keep));
  DeleteTempFolder();  // gone already: nothing happens
  TempFolder = oldTemp;
}

TEST(Forms, ShowAndActivateByName) {
  QWidget w;
  w.setObjectName("FormPdf");
  ShowFormByName("FormPdf", true);
  EXPECT_TRUE(w.isVisible());
  ActivateFormByName("FormPdf");
  // An unknown name must be passed over quietly.
  ActivateFormByName("NoSuchForm");
  ShowFormByName("FormPdf", false);
  EXPECT_FALSE(w.isVisible());
  ActivateFormByName("FormPdf");  // hidden windows are not brought back
  EXPECT_FALSE(w.isVisible());
}

}  // namespace zv
