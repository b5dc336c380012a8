// The F10 list files: the byte layout, the older layout, damaged files kept, the named lists in the
// store folder and their names.
#include "library/lists/f10_lists.h"

#include "../fake_list_shell.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/state/paths.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;
using zv::test::readFileBytes;
using zv::test::writeFileBytes;

namespace {

// Checks the F10 list on its way between the global F10List and its files, byte by byte. A file is
// a count followed by one record per entry, with le building the four-byte numbers; the older
// layout has no IDs. The tests set F10List, save or load it, then compare the bytes, the entries
// and the F10ListChanged flag. Named lists are files in StoreFolder whose names are held in
// NamedF10Lists, and saving one may ask a question through the recording shell.
QByteArray le(qint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }  // the test host is little-endian

class F10Test : public ::testing::Test {
protected:
  void SetUp() override {
    // Every path points into the temporary folder, so the lists written here never touch real
    // ones.
    DataFolder = QString::fromStdString(dir.path().string());
    StoreFolder = DataFolder + "/STORE";
    QDir().mkpath(StoreFolder);
    F10ListFilePath = DataFolder + "/f10v2.ini";
    F10ListOldFilePath = DataFolder + "/f10.ini";
    previousShell = InstallShellServices(&shell);
    previousPresenter = SetInfoMessagePresenter([this](const QString& t) { shown << t; });
    Messages[125] = "F10 lists space is full delete or overwrite a list before";
    Messages[126] = "F10 already exist, Overwrite?";
    Messages[131] = "New F10 list created";
  }
  void TearDown() override {
    // The presenter captures this fixture, so the former one must be back before the fixture is
    // destroyed.
    SetInfoMessagePresenter(previousPresenter);
    InstallShellServices(previousShell);
    F10List.clear();
    F10ListChanged = false;
    NamedF10Lists = {};
    DataFolder.clear();
    StoreFolder.clear();
    F10ListFilePath.clear();
    F10ListOldFilePath.clear();
  }
  QStringList messages() {
    // Delivers posted messages first; without it, one still waiting in the event queue would be
    // missing from the list.
    QCoreApplication::sendPostedEvents();
    return shown;
  }
  // A named save, its answer taken when it comes (at once here: the fake answers the question).
  static bool saveNamed(const QString& name) {
    bool answered = false, saved = false;
    // Capturing locals by reference works only because the answer arrives before this function
    // returns. The answered flag tells a refused save from one that never replied.
    SalvaNuovaF10(name, [&](bool ok) {
      answered = true;
      saved = ok;
    });
    EXPECT_TRUE(answered) << name.toStdString();
    return saved;
  }

  zv::test::TempDir dir;
  zv::test::FakeListShell shell;
  ShellServices* previousShell = nullptr;
  InfoMessagePresenter previousPresenter;
  QStringList shown;
};

TEST_F(F10Test, TwoEntriesSaveAsCountLengthsNamesAndIdsAndReadBack) {
  F10List = {{"/a/b.c", 12}, {"/d/e.f", 0}};
  ASSERT_TRUE(SaveF10List(F10ListFilePath));
  // No separators or end mark: 4 bytes of count, then 4 + 6 + 4 for each of the two entries, 32 in
  // all.
  const QByteArray expected = le(2) + le(6) + "/a/b.c" + le(12) + le(6) + "/d/e.f" + le(0);
  EXPECT_EQ(readFileBytes(F10ListFilePath), expected);
  EXPECT_EQ(expected.size(), 32);

  F10List.clear();
  // Set by hand to show that a successful load clears it.
  F10ListChanged = true;
  ASSERT_TRUE(LOAD_F10(F10ListFilePath, false));
  ASSERT_EQ(F10List.size(), 2u);
  EXPECT_EQ(F10List[0].filename, "/a/b.c");
  EXPECT_EQ(F10List[0].IdOrList, 12);
  EXPECT_FALSE(F10ListChanged);
}

TEST_F(F10Test, TheOlderLayoutLoadsWithoutIdsAndTheNextAddWritesTheNewOne) {
  writeFileBytes(F10ListOldFilePath, le(1) + le(5) + "/x.mp");
  // The second argument selects the older layout, where a name is followed directly by the next
  // record; its entries get ID 0.
  ASSERT_TRUE(LOAD_F10(F10ListOldFilePath, true));
  ASSERT_EQ(F10List.size(), 1u);
  EXPECT_EQ(F10List[0].IdOrList, 0);
  AddToF10List("/y.kar", false, 9);
  EXPECT_TRUE(F10ListChanged);
  // Adding one song writes the whole list, so the entry from the older file gains its ID field
  // here. The changed flag stays set even though this file is up to date.
  EXPECT_EQ(readFileBytes(F10ListFilePath), le(2) + le(5) + "/x.mp" + le(0) + le(6) + "/y.kar" + le(9));
}

TEST_F(F10Test, DamagedFilesKeepTheEntriesReadSoFarAndAreKept) {
  const struct {
    const char* what;
    QByteArray bytes;
    std::size_t entries;
  } cases[] = {
      {"cut in the second entry", le(2) + le(3) + "/ab" + le(1) + le(3) + "/c", 1},
      {"count beyond the file's size", le(2000000000) + le(3) + "/ab" + le(1), 0},
      {"negative count", le(-1), 0},
      {"name longer than the file", le(1) + le(1000) + "/ab", 0},
      {"no count at all", QByteArray("\x01", 1), 0},
  };
  // The list is not cleared between cases, so the 0 after the first case's 1 shows that a load
  // drops the old entries. The first case keeps /ab because only the second record is cut: it
  // promises 3 bytes and has 2. The huge count is refused before any entry is read, although a
  // whole one follows it.
  for (const auto& c : cases) {
    writeFileBytes(F10ListFilePath, c.bytes);
    EXPECT_FALSE(LOAD_F10(F10ListFilePath, false)) << c.what;
    EXPECT_EQ(F10List.size(), c.entries) << c.what;
    EXPECT_EQ(readFileBytes(F10ListFilePath), c.bytes) << c.what;  // kept for the user
  }
  EXPECT_FALSE(LOAD_F10(DataFolder + "/missing.ini", false));
  EXPECT_TRUE(F10List.empty());
}

TEST_F(F10Test, AFailedSaveKeepsWhatIsThereAndSaysSo) {
  F10List = {{"/a.kar", 1}};
  // A folder in the file's place cannot be replaced by a list.
  const QString inTheWay = DataFolder + "/f10-folder.ini";
  // The inner folder keeps the one in the way from being empty, so it cannot simply be removed to
  // make room.
  QDir().mkpath(inTheWay + "/inside");
  EXPECT_FALSE(SaveF10List(inTheWay));
  EXPECT_TRUE(QFileInfo(inTheWay + "/inside").isDir());
  EXPECT_FALSE(SaveF10List(DataFolder + "/no/such/folder/f10v2.ini"));
  EXPECT_EQ(messages(), QStringList({"ERROR :Cannot save F10 list", "ERROR :Cannot save F10 list"}));
}

TEST_F(F10Test, DeletingKeepsTheOrderAndTheLastDeletionLeavesAnUnchangedEmptyList) {
  F10List = {{"/a", 1}, {"/b", 2}, {"/c", 3}};
  DeleteFromF10List(1);
  ASSERT_EQ(F10List.size(), 2u);
  EXPECT_EQ(F10List[1].filename, "/c");
  EXPECT_TRUE(F10ListChanged);
  // An index past the end is ignored.
  DeleteFromF10List(5);
  EXPECT_EQ(F10List.size(), 2u);
  DeleteFromF10List(0);
  DeleteFromF10List(0);
  // Removing the last entry resets the flag, while the earlier deletion set it.
  EXPECT_FALSE(F10ListChanged);
  ASSERT_TRUE(SaveF10List(F10ListFilePath));
  EXPECT_EQ(readFileBytes(F10ListFilePath), le(0));
}

TEST_F(F10Test, NamedListsStayInTheStoreFolderAndStopAtFifteen) {
  for (const char* bad : {"", "  ", "../up", "a/b", "a\\b", ".."}) EXPECT_TRUE(NamedF10ListPath(bad).isEmpty()) << bad;
  EXPECT_EQ(NamedF10ListPath("Friday"), StoreFolder + "/Friday.f10");
  F10List = {{"/a.kar", 1}};
  EXPECT_FALSE(saveNamed("../../escape"));
  // Where the name would lead if simply joined to StoreFolder: two steps up from STORE is the
  // parent of DataFolder.
  EXPECT_FALSE(QFile::exists(DataFolder + "/../escape.f10"));

  for (int i = 0; i < 15; ++i) {
    F10ListChanged = true;
    ASSERT_TRUE(saveNamed(QString("List%1").arg(i, 2, 10, QLatin1Char('0'))));
    EXPECT_FALSE(F10ListChanged);
  }
  EXPECT_EQ(messages().last(), "New F10 list created :\r\nList14");
  EXPECT_EQ(NamedF10Lists[0], "List00");
  EXPECT_EQ(NamedF10Lists[14], "List14");

  // All 15 places are taken, so a new name is refused with a message and no file is left behind.
  EXPECT_FALSE(saveNamed("List15"));
  EXPECT_EQ(messages().last(), "F10 lists space is full delete or overwrite a list before");
  EXPECT_FALSE(QFile::exists(StoreFolder + "/List15.f10"));

  F10List = {{"/b.kar", 2}};
  shell.answerYes = false;
  // An existing name needs no free place, so even a full set gets the overwrite question; No makes
  // the save report false.
  EXPECT_FALSE(saveNamed("List03"));
  EXPECT_EQ(shell.questions.last(), "List03\n\rF10 already exist, Overwrite?");
  shell.answerYes = true;
  EXPECT_TRUE(saveNamed("List03"));
  ASSERT_TRUE(LOAD_F10(StoreFolder + "/List03.f10", false));
  EXPECT_EQ(F10List[0].filename, "/b.kar");
}

}  // namespace
