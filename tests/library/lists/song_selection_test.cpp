// The next song: in order, at the end of the list, in a looping or random slot, by path, the grid's cell
// in both layouts, and the player's kind of a file.
#include "../fake_list_shell.h"

#include "library/lists/library_layer.h"
#include "library/lists/song_selection.h"
#include "../library_db_fixture.h"

#include <functional>
#include <set>

using namespace zv;
using zv::test::ListStateTest;

namespace {

// Puts a grid cell and a list in place by hand, calls the selection code, then checks the globals
// it fills (NextSong, NextSongIsStop, the GridSel values) and what the fake shell was told to
// show. The slot flags and the list are globals too, so a test sets those it depends on before the
// call. Later tests take the same path through Library() and, in StoredNextSongTest, against a
// stored database row.
class NextSongTest : public ListStateTest {};

TEST_F(NextSongTest, TheSongAfterTheSelectedOneComesNextAndTheLastOneIsFollowedByStop) {
  SONGLIST_BOTTOM = false;
  setList(3);
  // Cells are {column, row}; with a single column the row is also the song's index.
  shell.cell = {0, 0};
  ShowNextSong();
  EXPECT_EQ(shell.cell.row, 1);
  EXPECT_EQ(NextSong.filename, "/songs/t1.mp3");
  EXPECT_EQ(NextSong.tipo, mftAudio);
  EXPECT_EQ(shell.nextCaption, "T1");
  EXPECT_EQ(shell.fullScreenNext, ">>NEXT: T1");
  EXPECT_FALSE(NextSongIsStop);
  EXPECT_EQ(GridSelRow, 1);

  shell.cell = {0, 2};  // the last song plays
  ShowNextSong();
  EXPECT_TRUE(NextSongIsStop);
  EXPECT_EQ(shell.nextCaption, "STOP");
  EXPECT_EQ(shell.fullScreenNext, "");
  EXPECT_EQ(NextSong.filename, "");
  EXPECT_EQ(shell.cell.row, 2);  // the grid stays where it is
}

TEST_F(NextSongTest, ASongTitledStopIsASongAndTheStopStatesOfTheListAreNot) {
  SONGLIST_BOTTOM = false;
  setList(3);
  CurrentListSongs[1].Title = "STOP";
  shell.cell = {0, 0};
  ShowNextSong();
  EXPECT_EQ(shell.nextCaption, "STOP");
  EXPECT_FALSE(NextSongIsStop);  // the end of the list is a state, not the caption's text
  EXPECT_EQ(shell.fullScreenNext, ">>NEXT: STOP");

  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const Case stops[] = {
      {"option STOP_PLAYLIST", [] { STOP_PLAYLIST = true; }},
      {"slot stop-after flag", [] { SonglistStopAfter[CurrentSonglist] = true; }},
      {"file browser open", [this] { shell.browserOpen = true; }},
  };
  for (const Case& c : stops) {
    // A case leaves its state set, so all three are cleared first; otherwise an earlier one would
    // go on causing the stop and hide a failure of the next.
    STOP_PLAYLIST = false;
    SonglistStopAfter[CurrentSonglist] = false;
    shell.browserOpen = false;
    shell.cell = {0, 0};
    c.set();
    ShowNextSong();
    EXPECT_TRUE(NextSongIsStop) << c.what;
    EXPECT_EQ(shell.nextCaption, "STOP") << c.what;
  }
}

TEST_F(NextSongTest, ALoopingSlotStillNamesTheFollowingSongForWhenTheLoopEnds) {
  // The player repeats the playing song itself (it sets no end sync); the list goes on as usual.
  SONGLIST_BOTTOM = false;
  CurrentSonglist = 3;
  SonglistLoop[3] = true;
  CurrentSlotLoop = true;
  setList(2);
  shell.cell = {0, 0};
  ShowNextSong();
  EXPECT_EQ(NextSong.filename, "/songs/t1.mp3");
  EXPECT_FALSE(NextSongIsStop);
}

TEST_F(NextSongTest, RandomOrderReachesEverySongTheLastOneIncluded) {
  SONGLIST_BOTTOM = false;
  CurrentSlotRandom = true;
  for (int count : {1, 2, 7}) {
    setList(count);
    std::set<int> reached;
    // With 7 songs and an even pick, the chance that 400 draws miss one is about 7 x (6/7)^400,
    // practically nil, whereas a range one too short would never reach the last row.
    for (int draw = 0; draw < 400; ++draw) {
      ShowNextSong();
      ASSERT_FALSE(NextSongIsStop);
      ASSERT_GE(shell.cell.row, 0);
      ASSERT_LT(shell.cell.row, count);
      EXPECT_EQ(NextSong.filename, CurrentListSongs[std::size_t(shell.cell.row)].Filename);
      reached.insert(shell.cell.row);
    }
    EXPECT_EQ(int(reached.size()), count) << count << " songs";
  }
}

TEST_F(NextSongTest, AnEmptyListHasNoNextSongInOrderOrAtRandom) {
  for (bool random : {false, true}) {
    CurrentSlotRandom = random;
    // The list is left empty and row -1 selects nothing, so there is neither a following row nor a
    // range to draw from.
    shell.cell = {0, -1};
    ShowNextSong();
    EXPECT_TRUE(NextSongIsStop) << random;
    EXPECT_EQ(shell.nextCaption, "STOP");
  }
  EXPECT_EQ(GetSongPath(0), "-1");
}

TEST_F(NextSongTest, MultiColumnLayoutPagesToTheNextSongsColumn) {
  // 5 rows, 4 columns on screen, first column 0, song 19 playing: song 20 is column 4, row 0.
  setList(30);
  shell.cell = {3, 4};
  EXPECT_EQ(GetCurrentSongIndex(), 19);
  ShowNextSong();
  // Song 20 lies in list column 20 / 5 = 4, one past the visible 0 to 3, so the page moves on by
  // one and the cell is in screen column 4 - 1 = 3. GridSelColumn keeps the list column, 4.
  EXPECT_EQ(GridFirstColumn, 1);
  EXPECT_EQ(shell.cell.column, 3);
  EXPECT_EQ(shell.cell.row, 0);
  EXPECT_EQ(GridSelColumn, 4);
  EXPECT_EQ(GridSelRow, 0);
  EXPECT_EQ(GetCurrentSongIndex(), 20);
  EXPECT_EQ(NextSong.filename, "/songs/t20.mp3");

  // No selected row: the saved cell counts.
  shell.cell = {0, -1};
  GridSelColumn = 2;
  GridSelRow = 3;
  // The saved column already counts from the start of the list: 2 x 5 + 3 = 13, with nothing added
  // for GridFirstColumn, which is 1 here.
  EXPECT_EQ(GetCurrentSongIndex(), 13);

  // A random pick on an earlier page pages back.
  GridFirstColumn = 4;
  // Song 7 is column 1, row 2, left of the first column 4; the page goes back until that column is
  // the leftmost one.
  MoveGridSelection(7, true);
  EXPECT_EQ(GridFirstColumn, 1);
  EXPECT_EQ(shell.cell.column, 0);
  EXPECT_EQ(shell.cell.row, 2);
}

TEST_F(NextSongTest, AFileByPathOrACatalogueEntryBecomesTheNextSong) {
  // A leftover tone, to show that a file chosen by path does not inherit the key of the song
  // before it.
  NextSong.OvTone = 5;
  EXPECT_EQ(SelectSong(-1, "/music/My Song.final.kar"), "My Song.final");
  EXPECT_EQ(NextSong.filename, "/music/My Song.final.kar");
  EXPECT_EQ(NextSong.tipo, mftMidi);
  EXPECT_EQ(NextSong.OvTone, 0);
  EXPECT_EQ(NextSong.OvTempo, 100);
  EXPECT_FALSE(NextSongIsStop);

  setList(2);
  CurrentListSongs[1].Filename = "dQw4w9WgXcQ";
  CurrentListSongs[1].Title = "A video";
  CurrentSonglist = SlotYouTubeCatalogue;
  NextSong.OvTone = 7;
  EXPECT_EQ(SelectSongByIndex(1), "A video");
  EXPECT_EQ(NextSong.tipo, mftYTBC);
  EXPECT_EQ(NextSong.OvTone, 0);
  EXPECT_EQ(NextSong.id, 0);
  EXPECT_EQ(shell.listHidden, 2);  // the song list gives way to the song
}

TEST_F(NextSongTest, SongStartReachesTheOpenListThroughTheLibraryLayer) {
  InstallLibraryLayer();
  SONGLIST_BOTTOM = false;
  CurrentSonglist = 5;
  SonglistRandom[5] = SonglistMelodyOff[5] = true;
  setList(2);
  CurrentListSongs[1].ID = 42;
  CurrentListSongs[1].Singer = "Bea";
  shell.cell = {0, 1};
  EXPECT_EQ(Library().ListSongCount(), 2);
  EXPECT_EQ(Library().SelectedSongIndex(), 1);
  const SongRow row = Library().SongAt(1);
  EXPECT_EQ(row.id, 42);
  EXPECT_EQ(row.filename, "/songs/t1.mp3");
  EXPECT_EQ(row.singer, "Bea");
  EXPECT_EQ(Library().SongAt(2).filename, "");
  EXPECT_EQ(Library().CurrentSonglist(), 5);
  EXPECT_TRUE(Library().SonglistRandom(5) && Library().SonglistMelodyOff(5) && !Library().SonglistLoop(5));
  // The last row is selected and CurrentSlotRandom was not set here, so the list ends, although
  // SonglistRandom[5] is on.
  Library().ShowNextSong();
  EXPECT_TRUE(NextSongIsStop);
  // The installed layer is global and would otherwise stay in place for the tests that follow.
  InstallLibraryServices(nullptr);
}

TEST(MediaFileType, EveryExtensionInEitherCase) {
  // A zip counts as audio, while midi and ogg are unknown kinds; the empty extension makes a name
  // that ends in a dot.
  const struct {
    const char* ext;
    TMediaFileType kind;
  } cases[] = {{"mid", mftMidi}, {"kar", mftMidi}, {"mp3", mftAudio}, {"zip", mftAudio}, {"wav", mftAudio},
               {"pdf", mftPdf},  {"txt", mftTxt},  {"jpg", mftImg},   {"jpeg", mftImg}, {"bmp", mftImg},
               {"png", mftImg},  {"gif", mftImg},  {"ytb", mftYTB},   {"mp4", mftVideo}, {"3gp", mftVideo},
               {"avi", mftVideo}, {"zmt", mftZMT}, {"midi", mftnone}, {"ogg", mftnone}, {"", mftnone}};
  for (const auto& c : cases) {
    const QString ext = QString::fromLatin1(c.ext);
    EXPECT_EQ(GetMediaFileType("/a/song." + ext), c.kind) << c.ext;
    EXPECT_EQ(GetMediaFileType("/a/song." + ext.toUpper()), c.kind) << c.ext;
  }
}

class StoredNextSongTest : public zv::test::LibraryDbTest {
protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    previous = InstallShellServices(&shell);
  }
  void TearDown() override {
    // The previous services go back before the fake shell, a member of this fixture, is destroyed.
    InstallShellServices(previous);
    CurrentListSongs.clear();
    NextSong = MEDIA_FILE{};
    LibraryDbTest::TearDown();
  }
  zv::test::FakeListShell shell;
  ShellServices* previous = nullptr;
};

TEST_F(StoredNextSongTest, ADatabaseSongBringsItsKeyAndTempoButShowsTheListsTitle) {
  addRow(7, 1, "Stored", "Anna");
  ASSERT_EQ(db().exec("UPDATE SONGS SET TRANSPOSE = -2, TEMPO_NEW = 95, TEMPO_OLD = 120 WHERE ID = 7"), 1);
  // No singer, key or tempo is set on the listed song, so the values checked below must come from
  // row 7; its title differs from the stored one to show which wins.
  TZonvaleSong listed;
  listed.ID = 7;
  listed.Filename = "/songs/1/Stored.kar";
  listed.Title = "Shown title";
  CurrentListSongs = {listed};
  EXPECT_EQ(SelectSongByIndex(0), "Shown title");
  EXPECT_EQ(NextSong.id, 7);
  EXPECT_EQ(NextSong.OvTone, -2);
  EXPECT_EQ(NextSong.OvTempo, 95);
  EXPECT_EQ(NextSong.OrigTempo, 120);
  EXPECT_EQ(NextSong.singer, "Anna");
  EXPECT_EQ(NextSong.title, "Shown title");
}

}  // namespace
