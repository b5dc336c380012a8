// Finding files by masks and name filters, lost songs by name, and the next song by initial or text.
#include "../fake_list_shell.h"

#include "library/files/file_search.h"
#include "library/lists/current_list.h"
#include "playback/state/options.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>
#include <unistd.h>

using namespace zv;

namespace {

// Searches real folders made in a temp directory and lists of titles held in memory, and compares
// what is found with fixed answers. FileSearch covers GetFilesFiltered and GetFilesForOrphans: a
// test creates its files with make, searches from root, and reduces the results to sorted names.
// ListSearch fills CurrentListSongs and checks the jump to a song by text or initial, including
// the grid position that the fake shell receives. The base fixture puts the list globals back
// after each test.
class FileSearch : public ::testing::Test {
protected:
  QString root() const { return QString::fromStdString(dir.path().string()); }
  QString make(const QString& rel) { return test::writeFileBytes(root() + "/" + rel, "x"); }
  // Folder listings come in no fixed order, so the names are sorted before they are compared.
  static QStringList names(QStringList paths) {
    for (QString& p : paths) p = QFileInfo(p).fileName();
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  test::TempDir dir;
};

TEST_F(FileSearch, MasksAndNameFiltersAsOneTable) {
  for (const char* f : {"Song.WAV", "two.mp3", "._two.mp3", "notes.txt", "Abba gold.mp3", "The Abba.mp3",
                        "abc.mid"})
    make(f);
  // A folder whose name fits the mask; it must not be returned as a file.
  QDir(root()).mkpath("folder.mp3");
  struct Case {
    const char* masks;
    const char* filter;
    QStringList expected;
  };
  // Masks ignore case, so *.wav finds Song.WAV. The filter narrows the masks' result to names that
  // start with it, again ignoring case: "abb" finds "Abba gold.mp3" but not "The Abba.mp3". Empty
  // masks find nothing, and "._two.mp3" is left out although it ends in .mp3.
  const Case cases[] = {
      {"*.wav;*.mp3", "", {"Abba gold.mp3", "Song.WAV", "The Abba.mp3", "two.mp3"}},
      {"*.mp3;*.wav", "two.mp3", {"two.mp3"}},
      {"*.wav", "two.mp3", {}},
      {"*.mp3;*.mid", "abb", {"Abba gold.mp3"}},
      {"*.mp3;*.mid", "AB", {"Abba gold.mp3", "abc.mid"}},
      {"", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(GetFilesFiltered(root(), c.masks, c.filter, TSearchOption::soTopDirectoryOnly)), c.expected)
        << c.masks << " / " << c.filter;
}

TEST_F(FileSearch, SubFoldersLinkLoopsAndUnreadableFolders) {
  make("a.mp3");
  make("sub/b.mp3");
  make("sub/deeper/c.mp3");
  make("locked/d.mp3");
  // The link leads from the deepest folder back to sub. A search that followed it would go round
  // in circles or list b.mp3 and c.mp3 more than once.
  ASSERT_EQ(symlink((root() + "/sub").toLocal8Bit().constData(), (root() + "/sub/deeper/back").toLocal8Bit().constData()), 0);
  QFile::setPermissions(root() + "/locked", QFileDevice::Permissions());
  const bool canStillRead = QDir(root() + "/locked").entryList(QDir::Files).size() > 0;  // root ignores modes
  EXPECT_EQ(names(GetFilesFiltered(root(), "*.mp3", "", TSearchOption::soTopDirectoryOnly)), QStringList{"a.mp3"});
  QStringList expected{"a.mp3", "b.mp3", "c.mp3"};
  if (canStillRead) expected = QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3"};
  EXPECT_EQ(names(GetFilesFiltered(root(), "*.mp3", "", TSearchOption::soAllDirectories)), expected);
  // The rights are given back so that the temp folder can be removed with its content.
  QFile::setPermissions(root() + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileSearch, StopFlagEndsTheSearchAndTheScannedPathCanBeReadMeanwhile) {
  for (int d = 0; d < 20; ++d)
    for (int f = 0; f < 20; ++f) make(QString("d%1/f%2.mp3").arg(d).arg(f));
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) (void)LastScannedPath.get().size();
  });
  // An EXPECT, not an ASSERT: returning from the test here would destroy a thread that is still
  // joinable, which ends the program.
  EXPECT_EQ(GetFilesFiltered(root(), "*.mp3", "", TSearchOption::soAllDirectories).size(), 400);
  done = true;
  reader.join();
  EXPECT_TRUE(LastScannedPath.get().startsWith(root()));
  // The flag is already set when the search begins, so not one of the 400 files may come back.
  const std::atomic<bool> stop{true};
  EXPECT_TRUE(GetFilesFiltered(root(), "*.mp3", "", TSearchOption::soAllDirectories, &stop).isEmpty());
}

TEST_F(FileSearch, OrphansTakeTheFirstFolderListed) {
  make("one/x.mid");
  make("two/x.mid");
  make("y.mid");
  QStringList order;
  // Both folders hold x.mid, and which one is listed first depends on the file system. The
  // expected winner is therefore read from the same kind of unsorted listing.
  QDirIterator it(root(), QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) order << it.next();
  TOrphansArray items{{"", "x.mid", false}, {"", "y.mid", false}, {"", "z.mid", false}, {"/old/w.mid", "w.mid", true}};
  // The count is 2, for x.mid and y.mid: the second copy of x.mid adds nothing, z.mid does not
  // exist, and w.mid is already marked as repaired and keeps its path.
  EXPECT_EQ(GetFilesForOrphans(root(), items, TSearchOption::soAllDirectories), 2);
  EXPECT_EQ(items[0].filenamepath, order.first() + "/x.mid");
  EXPECT_TRUE(items[0].repaired);
  EXPECT_EQ(items[1].filenamepath, root() + "/y.mid");
  EXPECT_FALSE(items[2].repaired);
  EXPECT_EQ(items[3].filenamepath, "/old/w.mid");
}

TEST(FileNames, CompareIgnoringCase) {
  EXPECT_EQ(CompareFileNames("abc", "ABC"), 0);
  EXPECT_LT(CompareFileNames("abc", "abd"), 0);
  // The paths would order these the other way round, /x before /y, so a positive result shows that
  // the names decide.
  EXPECT_GT(CompareFilesSearchExt({"/x/b", "b"}, {"/y/A", "A"}), 0);
}

TEST(FindNextByInitial, WrapsAndFindsTheStartLast) {
  const QStringList list{"alpha", "beta", "Mambo", "delta", "echo", "foxtrot", "golf"};
  // The search starts after the given index: from 5 it looks at 6, 0, 1 and then finds Mambo at 2.
  // With 2 as the start, the same song is reached last, after a full round. The starts -1 and 99
  // lie outside the list and are accepted.
  EXPECT_EQ(FindNextByInitial('m', 5, list), 2);
  EXPECT_EQ(FindNextByInitial('M', 2, list), 2);
  EXPECT_EQ(FindNextByInitial('a', -1, list), 0);
  EXPECT_EQ(FindNextByInitial('g', 99, list), 6);
  EXPECT_EQ(FindNextByInitial('z', 0, list), -1);
  EXPECT_EQ(FindNextByInitial('a', 0, {}), -1);
}

class ListSearch : public test::ListStateTest {
protected:
  void setTitles(const QStringList& titles) {
    CurrentListSongs.clear();
    for (const QString& t : titles) {
      TZonvaleSong s;
      s.Title = t;
      CurrentListSongs.push_back(s);
    }
  }
};

TEST_F(ListSearch, FindNextSongByTextWraps) {
  setTitles({"Blue moon", "Red", "Moonlight", "Green"});
  // "Blue moon" at 0 is the start, so "Moonlight" at 2 comes first; from 2 the search passes 3 and
  // wraps to 0. The text may stand anywhere in the title.
  EXPECT_EQ(FindNextSongByText("MOON", 0), 2);
  EXPECT_EQ(FindNextSongByText("moon", 2), 0);
  EXPECT_EQ(FindNextSongByText("red", 1), 1);
  EXPECT_EQ(FindNextSongByText("none", 1), -1);
  setTitles({});
  EXPECT_EQ(FindNextSongByText("x", 0), -1);
}

TEST_F(ListSearch, JumpToInitialPagesTheMultiColumnGrid) {
  QStringList titles;
  for (int i = 0; i < 40; ++i) titles << QString("t%1").arg(i);
  titles[33] = "Zebra";
  setTitles(titles);
  SONGLIST_BOTTOM = false;
  // Without the multi-column grid the index is returned for the caller to act on.
  EXPECT_EQ(JumpToInitial('z', 0), 33);
  SONGLIST_BOTTOM = true;
  SONGLIST_ROWS = 5;
  SONGLIST_COLS = 4;
  GridFirstColumn = 0;
  // Here the call moves the grid itself and returns -1, so -1 does not mean that nothing was
  // found. With 5 rows, song 33 lies at 33 / 5 = column 6, row 3; as 4 columns are visible, 3 is
  // the lowest first column that shows it.
  EXPECT_EQ(JumpToInitial('z', 0), -1);
  // Song 33 is in column 6: the first visible column becomes 3, the cell is column 3, row 3.
  EXPECT_EQ(GridFirstColumn, 3);
  EXPECT_EQ(shell.cell.column, 3);
  EXPECT_EQ(shell.cell.row, 3);
  setTitles({});
  EXPECT_EQ(JumpToInitial('z', 0), -1);
}

}  // namespace
