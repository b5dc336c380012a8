// Copying the per-song settings store to a folder of the user's choice and back.
#include "library/files/zvs_store_copy.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/state/paths.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Exports a store of twelve small settings files to a chosen folder, or imports from one, through
// IMPORT_EXPORT_ZvS, whose second argument is false for export and true for import. The fixture
// takes over the message presenter and the question hook, so texts are collected in lists and
// answerYes decides each reply. Results are read from the files on disk, the completion callback
// and the collected messages.
class ZvsStoreCopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    StoreFolder = path("STORE");
    QDir().mkpath(StoreFolder);
    for (int i = 0; i < 12; ++i) test::writeFileBytes(StoreFolder + QString("/song %1.mid.zvs").arg(i), "settings");
    oldPresenter_ = SetInfoMessagePresenter([this](const QString& text) { messages << text; });
    oldHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{answerYes ? TAnswer::Yes : TAnswer::No, {}, {}};
    });
  }
  void TearDown() override {
    // Both handlers capture this fixture, so they must be put back before it is destroyed;
    // otherwise a later message or question would call into a dead object.
    SetQuestionHook(std::move(oldHook_));
    SetInfoMessagePresenter(std::move(oldPresenter_));
    StoreFolder.clear();
  }
  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  QStringList shown() {
    // Runs pending events first, so a message posted to the event loop has arrived before the list
    // is read.
    QCoreApplication::processEvents();
    return messages;
  }
  static int files(const QString& folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

  test::TempDir dir;
  QStringList messages, questions;
  bool answerYes = true;

private:
  InfoMessagePresenter oldPresenter_;
  QuestionHook oldHook_;
};

TEST_F(ZvsStoreCopyTest, AnExportIntoANewFolderCopiesTheStoreAndCountsOneLess) {
  const QString target = path("backup");
  QDir().mkpath(target);
  IMPORT_EXPORT_ZvS(target, false);
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(files(target + "/ZONVALE.ZVS"), 12);
  EXPECT_EQ(shown(), QStringList{"11 .ZVS copied."});
}

TEST_F(ZvsStoreCopyTest, AnExistingTargetIsReplacedOnlyWhenTheUserAgrees) {
  const QString target = path("backup/ZONVALE.ZVS");
  QDir().mkpath(target);
  test::writeFileBytes(target + "/song 0.mid.zvs", "older");
  answerYes = false;
  // Starts as the opposite of the expected answer, so the check below also proves that the
  // callback ran.
  bool copied = true;
  IMPORT_EXPORT_ZvS(path("backup"), false, [&](bool c) { copied = c; });
  EXPECT_EQ(questions, QStringList{"A path with ZVS files already exists. Replace all .ZVS files?"});
  EXPECT_FALSE(copied);
  // A refusal leaves the target as it was: the one older file, with none of the twelve added.
  EXPECT_EQ(files(target), 1);
  EXPECT_TRUE(shown().isEmpty());
  answerYes = true;
  IMPORT_EXPORT_ZvS(path("backup"), false, [&](bool c) { copied = c; });
  EXPECT_TRUE(copied);
  EXPECT_EQ(test::readFileBytes(target + "/song 0.mid.zvs"), "settings");
  EXPECT_EQ(shown(), QStringList{"11 .ZVS copied."});
}

TEST_F(ZvsStoreCopyTest, AnImportFromTheChosenZvsFolderFillsTheStore) {
  const QString source = path("elsewhere/ZONVALE.ZVS");
  QDir().mkpath(source);
  test::writeFileBytes(source + "/new.mp3.zvs", "brought");
  IMPORT_EXPORT_ZvS(source, true);  // the folder itself, as the browser lists it
  EXPECT_EQ(questions.size(), 1);    // the store exists
  EXPECT_EQ(test::readFileBytes(StoreFolder + "/new.mp3.zvs"), "brought");
  // One file was brought but the message says 12, so the number is not that of the files in the
  // source folder.
  EXPECT_EQ(shown(), QStringList{"12 .ZVS copied."});
}

}  // namespace
