// The open song list: database slots, the demo songs folder, the F10 list, the catalogue, searches,
// the empty-list question, the grid position kept or reset, and the flag marks.
#include "../fake_list_shell.h"

#include "library/lists/f10_lists.h"
#include "../library_db_fixture.h"
#include "playback/messages/messages.h"
#include "qt_file_fixtures.h"

#include <QDir>
#include <QFile>

using namespace zv;
using zv::test::ListStateTest;

namespace {

// Drives OPEN_SONGLIST and Read_SongListItems and checks what lands in the global CurrentListSongs
// and in a shell that records calls. CurrentSonglist picks the source, which is a folder, the F10
// list, the video catalogue or the song database, so it must be set before a list is opened or
// read. CurrentListTest covers the sources that need no database, while DatabaseListTest builds
// one and installs its own shell. The shell's counters add up within a test, so later checks build
// on the earlier counts.
void touch(const QString& path) { zv::test::writeFileBytes(path, {}); }

// Sorts a copy of the titles, so checks that use it say which songs are listed but nothing about
// their order in the grid.
QStringList sortedTitles() {
  QStringList t;
  for (const TZonvaleSong& s : CurrentListSongs) t << s.Title;
  t.sort();
  return t;
}

class CurrentListTest : public ListStateTest {
protected:
  // The F10 list and the catalogue are globals filled by single tests; left behind, they would
  // show up in the next test's lists.
  void TearDown() override {
    F10List.clear();
    YtbCatalog.clear();
    ListStateTest::TearDown();
  }
  // Ends in a slash because file names are appended to it directly, and the expected Filename is
  // built the same way.
  QString folder() const { return QString::fromStdString(dir.path().string()) + "/SONGS/"; }
  zv::test::TempDir dir;
};

TEST_F(CurrentListTest, FolderFilesOfKnownKindsAreListedWithTheirKinds) {
  const struct {
    const char* name;
    TZonvaleSongFormatMime kind;  // NONE: not listed
  } cases[] = {{"a.mid", TZonvaleSongFormatMime::MID},  {"b.KAR", TZonvaleSongFormatMime::KAR},
               {"c.mp3", TZonvaleSongFormatMime::CDG},  {"d.Mp3", TZonvaleSongFormatMime::MP3},
               {"e.WAV", TZonvaleSongFormatMime::WAVE}, {"f.pdf", TZonvaleSongFormatMime::PDF},
               {"g.txt", TZonvaleSongFormatMime::TXT},  {"h.JPEG", TZonvaleSongFormatMime::IMG},
               {"i.png", TZonvaleSongFormatMime::IMG},  {"j.3gp", TZonvaleSongFormatMime::VID},
               {"k.MP4", TZonvaleSongFormatMime::VID},  {"l.ytb", TZonvaleSongFormatMime::YTB},
               {"m.zip", TZonvaleSongFormatMime::ZIP},  {"n.ZMT", TZonvaleSongFormatMime::ZMT},
               {"o.midi", TZonvaleSongFormatMime::NONE}, {"p.avi", TZonvaleSongFormatMime::NONE},
               {"q.doc", TZonvaleSongFormatMime::NONE}};
  QDir().mkpath(folder());
  for (const auto& c : cases) touch(folder() + c.name);
  // Turns c.mp3 from MP3 into CDG, while d.Mp3 has no such partner and stays MP3. The .cdg file
  // gets no entry of its own, as the count of 14 below shows.
  touch(folder() + "c.cdg");  // the graphics of c.mp3
  QDir().mkpath(folder() + "sub.mp3");  // a folder is no song

  CurrentSonglist = SlotDemoSongs;
  // Of the 17 names in the table three are of kind NONE, which leaves 14; c.cdg and the folder
  // sub.mp3 add nothing.
  EXPECT_EQ(Read_SongListItems(folder(), {}, false), 14);
  for (const auto& c : cases) {
    const auto it = std::find_if(CurrentListSongs.begin(), CurrentListSongs.end(),
                                 [&](const TZonvaleSong& s) { return s.Title == c.name; });
    if (c.kind == TZonvaleSongFormatMime::NONE) {
      EXPECT_EQ(it, CurrentListSongs.end()) << c.name;
      continue;
    }
    ASSERT_NE(it, CurrentListSongs.end()) << c.name;
    EXPECT_EQ(it->Mime, c.kind) << c.name;
    EXPECT_EQ(it->Filename, folder() + c.name);
    EXPECT_EQ(it->SonglistId, SlotDemoSongs);
    // Songs read from a folder have no database row, hence the ID 0.
    EXPECT_EQ(it->ID, 0);
  }
}

TEST_F(CurrentListTest, ASearchInTheDemoSongsFiltersTheFilesReadBeforeWithoutReadingTheFolderAgain) {
  QDir().mkpath(folder());
  for (const char* name : {"Blue.kar", "Black.mp3", "Red.kar"}) touch(folder() + name);
  CurrentSonglist = SlotDemoSongs;
  SonglistFolders[SlotDemoSongs] = folder();
  SonglistNames[SlotDemoSongs] = "Demo Songs";
  OPEN_SONGLIST({}, false);
  EXPECT_EQ(shell.view.info, "Demo Songs - 0 (3 songs)");
  EXPECT_TRUE(shell.view.deleteSongButton);
  EXPECT_TRUE(shell.view.addF10Button);

  // The name matches "bl" as well, so it would appear in the next result if the search read the
  // folder again.
  touch(folder() + "Blank.kar");  // not seen by a search, which filters the files read before
  OPEN_SONGLIST("bl", false);
  EXPECT_EQ(sortedTitles(), QStringList({"Black.mp3", "Blue.kar"}));
  // Upper case finds Blue.kar too: the search ignores case.
  OPEN_SONGLIST("BLU", false);
  EXPECT_EQ(sortedTitles(), QStringList({"Blue.kar"}));
  OPEN_SONGLIST({}, false);  // clearing the search reads the folder again
  EXPECT_EQ(sortedTitles(), QStringList({"Black.mp3", "Blank.kar", "Blue.kar", "Red.kar"}));

  // A search that finds nothing empties the search box and shows the whole list.
  const int shown = shell.listShown;
  // Nothing matches "zzz", so the list falls back to all four files, Blank.kar included, and the
  // panel is shown exactly once more. No import question comes up, because the folder itself is
  // not empty.
  OPEN_SONGLIST("zzz", false);
  EXPECT_EQ(shell.searchCleared, 1);
  EXPECT_EQ(shell.listShown, shown + 1);
  EXPECT_EQ(CurrentListSongs.size(), 4u);
  EXPECT_TRUE(shell.questions.isEmpty());
}

TEST_F(CurrentListTest, AnEmptyFolderAsksToImportAndAnUnsetFolderListsNothing) {
  QDir().mkpath(folder());
  Messages[122] = "No files available in songlist: ";
  Messages[123] = "Do you want import files?";
  CurrentSonglist = SlotDemoSongs;
  SonglistFolders[SlotDemoSongs] = folder();
  shell.answerYes = true;
  OPEN_SONGLIST({}, false);
  ASSERT_EQ(shell.questions.size(), 1);
  EXPECT_EQ(shell.questions[0], "No files available in songlist: " + folder() + "\"\r\nDo you want import files?");
  // Yes leads to the file browser; the list panel is hidden and was never shown.
  EXPECT_EQ(shell.browserOpened, 1);
  EXPECT_EQ(shell.listHidden, 1);
  EXPECT_EQ(shell.listShown, 0);

  OPEN_SONGLIST({}, true);  // silent: no question
  // Still the one question from the first open.
  EXPECT_EQ(shell.questions.size(), 1);

  SonglistFolders[SlotDemoSongs].clear();  // never the working directory
  EXPECT_EQ(Read_SongListItems({}, {}, false), 0);
}

TEST_F(CurrentListTest, TheF10ListKeepsEachSongsIdThroughASearchAndAnEmptyOneSaysSo) {
  CurrentSonglist = SlotF10List;
  SonglistNames[SlotF10List] = "F10";
  OPEN_SONGLIST({}, false);
  // An empty F10 list gives a warning instead of the import question, and the panel still opens.
  EXPECT_EQ(shell.warnings, QStringList({"Song list F10 (custom) is empty!"}));
  EXPECT_EQ(shell.listShown, 1);  // the panel opens with an empty grid
  EXPECT_EQ(shell.view.info, "F10 - 10 (0 songs)");
  EXPECT_TRUE(shell.view.f10Tools);
  EXPECT_FALSE(shell.view.addF10Button);
  EXPECT_FALSE(shell.view.searchChecks);

  F10List = {{"/s/One.kar", 11}, {"/s/Two.mp3", 0}, {"/s/Three.kar", 33}, {"/s/notes.doc", 44}};
  // Two.mp3 and Three.kar match "t" in either case. One.kar has no t, and notes.doc has one but is
  // not of a listed kind, so two remain.
  EXPECT_EQ(Read_SongListItems({}, "t", true), 2);
  ASSERT_EQ(CurrentListSongs.size(), 2u);
  EXPECT_EQ(CurrentListSongs[0].Title, "Two.mp3");
  EXPECT_EQ(CurrentListSongs[0].ID, 0);
  EXPECT_EQ(CurrentListSongs[1].Title, "Three.kar");
  // Three.kar is third in F10List but second in the result, so its 33 shows that the ID travels
  // with the entry and is not looked up by the filtered position.
  EXPECT_EQ(CurrentListSongs[1].ID, 33);
  EXPECT_EQ(CurrentListSongs[1].SonglistId, SlotF10List);
}

TEST_F(CurrentListTest, CatalogueEntriesAreVideosByIdFilteredByTitle) {
  YtbCatalog = {{"id1", "Let It Be"}, {"id2", "Yesterday"}, {"id3", "Let Me Go"}};
  CurrentSonglist = SlotYouTubeCatalogue;
  EXPECT_EQ(Read_SongListItems({}, "LET", false), 2);
  // For a catalogue entry Filename holds the video's id, not a path. "LET" skips Yesterday, so the
  // second hit is id3.
  EXPECT_EQ(CurrentListSongs[1].Filename, "id3");
  EXPECT_EQ(CurrentListSongs[1].Mime, TZonvaleSongFormatMime::YTC);
  EXPECT_EQ(CurrentListSongs[1].SonglistId, SlotYouTubeCatalogue);
  OPEN_SONGLIST({}, false);
  EXPECT_FALSE(shell.view.addF10Button || shell.view.f10Tools || shell.view.searchChecks);
}

TEST_F(CurrentListTest, FlagMarksComeInTheirOrder) {
  // With no flag set the text is a fixed mark instead of an empty string.
  EXPECT_EQ(SonglistFlagsText(3), "(!)");
  SonglistStopAfter[3] = SonglistLoop[3] = true;
  EXPECT_EQ(SonglistFlagsText(3), " S  L ");
  SonglistMelodyOff[3] = SonglistRandom[3] = true;
  // Each mark is a letter between two spaces, which gives the double gaps. M and R were set last
  // but stand between S and L: the order is fixed, not that of setting.
  EXPECT_EQ(SonglistFlagsText(3), " S  M  R  L ");
}

// Runs the same list functions on a real database with three songs: two in songlist 4 and one in
// songlist 5. Slots count from 0 and songlist IDs from 1 here, so slot 3 shows songlist 4.
class DatabaseListTest : public zv::test::LibraryDbTest {
protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    previous = InstallShellServices(&shell);
    addRow(1, 4, "Alpha");
    addRow(2, 4, "Beta", "Carla");
    addRow(3, 5, "Gamma");
    // Comes after the rows are written, so that the lists loaded into the store include them.
    ASSERT_TRUE(SongStore->LoadLists(0, 40));
    SonglistNames[3] = "Ballads";
  }
  void TearDown() override {
    // The shell is a member of this fixture and must be uninstalled before it goes away.
    InstallShellServices(previous);
    CurrentListSongs.clear();
    CurrentSonglist = 0;
    // Forgets the last slot, so the next test's first open is not taken for a reopening that keeps
    // the grid position.
    LastOpenedSonglist = -1;
    GridSelColumn = GridSelRow = GridSelVisibleColumn = GridFirstColumn = 0;
    SonglistNames[3].clear();
    CHECK_EXTDB = true;
    LibraryDbTest::TearDown();
  }
  zv::test::FakeListShell shell;
  ShellServices* previous = nullptr;
};

TEST_F(DatabaseListTest, ASlotShowsItsSonglistAndAllSongsShowEveryList) {
  CurrentSonglist = 3;
  OPEN_SONGLIST({}, false);
  EXPECT_EQ(sortedTitles(), QStringList({"Alpha", "Beta"}));
  EXPECT_EQ(shell.view.info, "Ballads - 4 (2 songs)");
  EXPECT_TRUE(shell.view.searchChecks);
  EXPECT_FALSE(shell.view.tickCheckAll);
  EXPECT_EQ(shell.flags, "(!)");

  CHECK_EXTDB = true;
  OPEN_SONGLIST("carla", false);  // the singer is searched too
  EXPECT_EQ(sortedTitles(), QStringList({"Beta"}));

  CurrentSonglist = SlotAllSonglists;
  OPEN_SONGLIST({}, false);
  EXPECT_EQ(sortedTitles(), QStringList({"Alpha", "Beta", "Gamma"}));
  // Only the view over every songlist ticks this box; the single slot above left it off.
  EXPECT_TRUE(shell.view.tickCheckAll);
}

TEST_F(DatabaseListTest, ReopeningTheSameSlotKeepsTheGridPositionAndAnotherSlotResetsIt) {
  CurrentSonglist = 3;
  OPEN_SONGLIST({}, false);
  GridSelColumn = 1;
  GridSelRow = 2;
  GridSelVisibleColumn = 1;
  OPEN_SONGLIST({}, false);
  EXPECT_EQ(GridSelRow, 2);
  // The test never sets GridFirstColumn, so the 1 comes from the reopening, which fills it from
  // the kept selection.
  EXPECT_EQ(GridFirstColumn, 1);
  // Slot 4 is songlist 5 with Gamma in it, so the open goes through without the question for empty
  // lists.
  CurrentSonglist = 4;
  OPEN_SONGLIST({}, false);
  EXPECT_EQ(GridSelColumn, 0);
  EXPECT_EQ(GridSelRow, 0);
  EXPECT_EQ(GridFirstColumn, 0);
}

TEST_F(DatabaseListTest, AnEmptySongStoreListAsksToImport) {
  // No row was added for this slot, so the store has an empty list for it.
  CurrentSonglist = 20;
  OPEN_SONGLIST({}, false);
  EXPECT_EQ(shell.questions.size(), 1);
  EXPECT_EQ(shell.browserOpened, 0);  // answered No
  // The panel is hidden after a No as well; the answer only decides whether the browser opens.
  EXPECT_EQ(shell.listHidden, 1);
  EXPECT_TRUE(CurrentListSongs.empty());
}

}  // namespace
