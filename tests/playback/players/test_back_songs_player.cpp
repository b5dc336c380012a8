// The background player on the manual engine: the reconciliation, resume, the end of a song, the bad
// entries' labels and the volume.
#include "playback/players/back_songs_player.h"

#include "playback/players/back_songs_list.h"
#include "playback/transport/transport.h"
#include "../player_fixture.h"

#include <QFile>
#include <QTimer>

namespace zv::test {
namespace {

// Lets a test decide whether the idle logo shows, which the player requires before it starts music
// by itself.
class LogoShell : public FakeShell {
public:
  bool logo = true;
  bool IdleLogoVisible() const override { return logo; }
};

class BackPlayerTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    InstallShellServices(&logoShell);
    // These globals outlive a test, so each test starts from an empty list, no playing song,
    // position 0 and no resume.
    BackSongList.clear();
    BackSongPlaying = false;
    BackSongPositionMs = 0;
    BACKTRACK_RESUME = false;
  }
  void TearDown() override {
    // The player is destroyed before the list and the stream handle it works with are cleared, and
    // before the base class takes down the rest.
    player.reset();
    BackSongList.clear();
    BackSongStream = 0;
    PlayerTest::TearDown();
  }
  // A quiet mono file of `seconds` at 22,050 Hz, added to the list.
  void add(const std::string& name, double seconds) {
    const std::string path = dir.file(name);
    writeWav16(path, sine16(330.0, 0.2, std::int64_t(seconds * 22050), 22050, 1), 22050, 1);
    BackSongList.push_back(BackSongEntry(QString::fromStdString(path)));
  }
  // Renders in slices of at most 5 seconds, which keeps each render small: 83 seconds become
  // sixteen slices of 5 and one of 3.
  void play(double seconds) {
    for (double done = 0; done < seconds; done += 5.0) render(std::int64_t(std::min(5.0, seconds - done) * 44100));
  }
  double position() const { return StreamPositionSec(BackSongStream); }

  LogoShell logoShell;
  // Built together with the fixture, so the player's constructor runs before SetUp; it must not
  // count on anything prepared there.
  std::unique_ptr<TBackSongsPlayer> player = std::make_unique<TBackSongsPlayer>();
};

TEST_F(BackPlayerTest, TheReconciliationStartsWhenIdleAndStopsWhileASongPlays) {
  add("a.wav", 3.0);
  add("b.wav", 3.0);
  player->SelectedRow = 0;
  // The timer is started only so that the check below can see it stopped. The handler is then
  // called directly, and no test has to wait for the interval.
  player->TimerBackGround->start();
  player->TimerBackGroundTimer();
  EXPECT_FALSE(player->TimerBackGround->isActive()) << "one-shot";
  EXPECT_TRUE(BackSongPlaying);
  EXPECT_EQ(audio::channelIsActive(BackSongStream), audio::kPlaying);
  EXPECT_EQ(player->CurrentText, "a.wav");
  EXPECT_EQ(player->CurrentColor, kBackSongNameColor);
  EXPECT_EQ(player->TotalText, "00:03");
  EXPECT_TRUE(player->TimerGraphics->isActive());
  EXPECT_EQ(player->SelectedRow, 1) << "without resume the next start plays the following row";

  // A song of the main list plays: the music stops.
  PlayerStreams[0] = audio::streamCreateFile(wavSong("song.wav", 2.0), 0);
  // Only a playing main stream blocks the music here, since the idle logo still shows. The next
  // part tests the logo alone, with the main stream stopped.
  audio::channelPlay(PlayerStreams[0], false);
  player->TimerBackGroundTimer();
  EXPECT_FALSE(BackSongPlaying);
  EXPECT_EQ(audio::channelIsActive(BackSongStream), audio::kStopped);
  EXPECT_FALSE(player->TimerGraphics->isActive());
  EXPECT_EQ(player->ElapsedText, "00:00");
  player->TimerBackGroundTimer();  // still playing: nothing starts
  EXPECT_FALSE(BackSongPlaying);

  audio::channelStop(PlayerStreams[0]);
  logoShell.logo = false;  // stopped, but no idle logo: nothing starts
  player->TimerBackGroundTimer();
  EXPECT_FALSE(BackSongPlaying);
  logoShell.logo = true;
  // Both conditions hold again. The first start had already moved the selection to row 1, so b.wav
  // plays, and from 0 because resume is off.
  player->TimerBackGroundTimer();
  EXPECT_TRUE(BackSongPlaying);
  EXPECT_EQ(player->CurrentText, "b.wav");
  EXPECT_NEAR(position(), 0.0, 0.01);
}

TEST_F(BackPlayerTest, ResumeStartsTheInterruptedSongWhereItStopped) {
  add("long.wav", 90.0);
  add("next.wav", 3.0);
  BACKTRACK_RESUME = true;
  player->SelectedRow = 0;
  player->TimerBackGroundTimer();
  ASSERT_TRUE(BackSongPlaying);
  play(83.0);
  // Called by hand so that the position and label are up to date whatever the real timer did:
  // 83000 ms is one minute and 23 seconds.
  player->TimerGraphicsTimer();
  EXPECT_NEAR(BackSongPositionMs, 83000, 20);
  EXPECT_EQ(player->ElapsedText, "01:23");
  logoShell.logo = false;  // a song of the main list starts
  player->TimerBackGroundTimer();
  EXPECT_FALSE(BackSongPlaying);
  EXPECT_EQ(player->ElapsedText, "01:23") << "kept with resume";
  logoShell.logo = true;
  player->TimerBackGroundTimer();
  // With resume the selection stays on the interrupted song; without it the first start would have
  // moved it to row 1 and next.wav would play.
  EXPECT_EQ(player->SelectedRow, 0);
  EXPECT_EQ(player->CurrentText, "long.wav");
  EXPECT_NEAR(position(), 83.0, 0.03);
}

TEST_F(BackPlayerTest, TheEndPlaysTheRowAfterTheOneThatEndedAndWraps) {
  add("a.wav", 1.5);
  add("b.wav", 1.5);
  add("c.wav", 1.5);
  player->SelectedRow = 0;
  player->TimerBackGroundTimer();  // plays a, selects b
  ASSERT_EQ(player->CurrentText, "a.wav");
  // The start has already selected b. The end must therefore play the row after the song that
  // ended; counting from the selected row would skip to c.
  play(2.0);
  EXPECT_EQ(player->CurrentText, "b.wav") << "no row skipped after a reconciliation start";
  EXPECT_EQ(player->SelectedRow, 1);
  // 1.6 seconds is longer than a whole song but shorter than two, so exactly one end is passed
  // whether the new song began during the last render or after it.
  play(1.6);
  EXPECT_EQ(player->CurrentText, "c.wav");
  play(1.6);
  EXPECT_EQ(player->CurrentText, "a.wav") << "the last row wraps to row 0";
  EXPECT_EQ(player->SelectedRow, 0);
  EXPECT_TRUE(BackSongPlaying);

  // A stopped player does not go on at the end.
  player->Stop_BackTrack();
  // Longer than the 1.5 second song, so an end that still led to the next row would show as b.wav.
  play(2.0);
  EXPECT_EQ(player->CurrentText, "a.wav");
  EXPECT_FALSE(BackSongPlaying);
}

TEST_F(BackPlayerTest, BadEntriesAreReportedInRedAndNothingPlays) {
  add("short.wav", 0.5);
  const std::string text = dir.file("notes.mp3");
  // The file exists but holds only the letter x, so it fails when opened as audio. That keeps it
  // apart from the half-second song, which is too short, and from the file that is not there.
  writeBytes(text, std::vector<std::uint8_t>(3000, 'x'));
  BackSongList.push_back(BackSongEntry(QString::fromStdString(text)));
  BackSongList.push_back(BackSongEntry(QString::fromStdString(dir.file("gone.mp3"))));
  struct Case {
    int row;
    const char* label;
  } cases[] = {{0, "Invalid:short.wav"}, {1, "Error:notes.mp3"}, {2, " !gone.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    player->SelectedRow = c.row;
    player->Load_Backtrack(true);
    EXPECT_EQ(player->CurrentText, c.label);
    EXPECT_EQ(player->CurrentColor, kBackSongErrorColor);
    EXPECT_FALSE(BackSongPlaying);
  }
  BackSongList.clear();
  // Row 0 is out of range once the list is empty, so both loading and selecting the next row have
  // to check the size first.
  player->SelectedRow = 0;
  player->Load_Backtrack(true);  // an empty list: nothing
  player->Select_Next_BackTrack();
  EXPECT_FALSE(BackSongPlaying);
}

TEST_F(BackPlayerTest, TheVolumeIsBackVolumeTimesMainVolume) {
  add("a.wav", 2.0);
  BACK_VOLUME = 30;
  MAIN_VOLUME = 80;
  player->SelectedRow = 0;
  player->PlaySelected();
  EXPECT_TRUE(BackgroundMusicOn);
  float v = 0.0f;
  ASSERT_TRUE(audio::channelGetAttribute(BackSongStream, audio::Attrib::Volume, v));
  // The options are percentages: 0.30 times 0.80 is 0.24.
  EXPECT_FLOAT_EQ(v, 0.24f);
  BACK_VOLUME = 50;
  // Brings the changed option to the stream that is already playing, without a new start: 0.50
  // times 0.80 is 0.4.
  player->ApplyVolume();
  ASSERT_TRUE(audio::channelGetAttribute(BackSongStream, audio::Attrib::Volume, v));
  EXPECT_FLOAT_EQ(v, 0.4f);
  // PlaySelected has set this global and this fixture's own SetUp and TearDown do not clear it, so
  // the test does it for those that follow.
  BackgroundMusicOn = false;
}

}  // namespace
}  // namespace zv::test
