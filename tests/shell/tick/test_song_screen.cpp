// The song screen's reset, full and light, and the preparation of the screen for a starting song.
#include "../shell_fixture.h"

#include "library/lists/history.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/picture_view.h"
#include "playback/state/player_state.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_state.h"
#include "shell/window/widget_opacity.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace zv::test {
namespace {

using SongScreenTest = ShellTest;

// A song that played with the user's settings, its screen full of its state.
void playedSongState(TwMainW& w) {
  // Each value differs from what either reset should leave, so a field that the reset forgot shows
  // up in the checks.
  SungText = "sung";
  SyncLyricCount = 40;
  CurrentLineIndex = 5;
  DrawnLineIndex = 5;
  LineBreakPending = true;
  FileBpm = 96;
  w.TimerTempoGap->start();
  LyricTimeOffset = 1.5;
  DrumChannel = 9;
  // All 16 channels get values unlike the full reset's 0, 100, 127 and 0, which shows whether a
  // channel was reset or kept.
  for (std::size_t ch = 0; ch < 16; ++ch) {
    ChannelProgramLock[ch] = 1;
    ChannelVolume[ch] = 40;
    ChannelFileVolume[ch] = 90;
    ChannelEffect[ch] = 3;
  }
  SongVolume = 60;
  CompanionVolume = 70;
  KeyShift = 3;
  TempoFactor = 1.2;
  CurrentSong.id = 7;
  StartPositionMs = 1500;
  // With the background music on and no request pending, a request seen after the reset can only
  // come from the reset itself.
  BackgroundMusicOn = true;
  BackgroundPlayRequested = false;
  // The widgets start opposite to the idle screen: logo hidden, panels and seek bar shown. The
  // reset has to turn each of them round.
  w.ImageLogo->hide();
  w.PanelTEXT->show();
  w.ListChords->show();
  w.ProgressSeek->show();
  w.RectangleVideo->show();
  w.LabelDuration->setText("03:10");
  w.SongVolume->setValue(60);
  w.LabelInst[4]->setText("Piano");
  w.SetPlayImage(1);
}

// Mode 0 is the full reset and mode 1 the light one. Both clear the lyric and timing state, but
// the light one keeps the user's mixer settings, the song's id and its start position.
TEST_F(SongScreenTest, TheFullAndTheLightResetLeaveTheirStates) {
  start();
  TwMainW& w = *wMainW;
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // Filled again on every pass, since the full reset of the first pass would otherwise leave
    // nothing for the light one to keep.
    playedSongState(w);
    // An ended playback can keep the logo hidden, so the flag is cleared for the logo check below.
    PlaybackEnded = false;
    RESET_INTERFACE(w, mode);

    EXPECT_TRUE(SungText.isEmpty());
    EXPECT_EQ(SyncLyricCount, 0);
    EXPECT_EQ(CurrentLineIndex, 0);
    EXPECT_EQ(DrawnLineIndex, -1);
    EXPECT_FALSE(LineBreakPending);
    EXPECT_EQ(FileBpm, 120);
    EXPECT_FALSE(w.TimerTempoGap->isActive());
    EXPECT_EQ(LyricTimeOffset, 0.0);
    EXPECT_EQ(DrumChannel, -1);

    const bool full = mode == 0;
    for (std::size_t ch = 0; ch < 16; ++ch) {
      EXPECT_EQ(ChannelProgramLock[ch], full ? 0 : 1);
      EXPECT_EQ(ChannelVolume[ch], full ? 100 : 40);
      EXPECT_EQ(ChannelFileVolume[ch], full ? 127 : 90);
      EXPECT_EQ(ChannelEffect[ch], full ? 0 : 3);
    }
    EXPECT_EQ(SongVolume, full ? 100 : 60);
    EXPECT_EQ(CompanionVolume, full ? 100 : 70);
    EXPECT_EQ(KeyShift, full ? 0 : 3);
    EXPECT_DOUBLE_EQ(TempoFactor, full ? 1.0 : 1.2);
    EXPECT_EQ(CurrentSong.id, full ? 0 : 7);
    EXPECT_EQ(StartPositionMs, full ? 0 : 1500);
    EXPECT_EQ(BackgroundPlayRequested.load(), !full) << "only the light reset asks for the background music";

    // isVisibleTo asks whether the widget would show if the window did, so the checks don't depend
    // on the window being on screen.
    EXPECT_TRUE(w.ImageLogo->isVisibleTo(&w));
    EXPECT_FALSE(w.PanelTEXT->isVisibleTo(&w));
    EXPECT_FALSE(w.ListChords->isVisibleTo(&w));
    EXPECT_FALSE(w.ProgressSeek->isVisibleTo(&w));
    EXPECT_FALSE(w.RectangleVideo->isVisibleTo(&w));
    EXPECT_FALSE(w.ProgressMelody->isVisibleTo(&w));
    EXPECT_EQ(w.LabelDuration->text(), "00:00");
    // The slider returns to 100 in both modes, even though the light reset leaves the SongVolume
    // variable at 60.
    EXPECT_EQ(w.SongVolume->value(), 100);
    // The edit follows the variable: "0" after the full reset, "1500" after the light one.
    EXPECT_EQ(w.EditStartPoint->text(), QString::number(StartPositionMs));
    EXPECT_TRUE(w.LabelInst[4]->text().isEmpty());
    EXPECT_EQ(w.ButtonPlay->property("imageIndex").toInt(), 0);
  }
  // These are globals that outlive the test, and the light pass ran last, so KeyShift is still 3
  // and TempoFactor 1.2 here.
  BackgroundMusicOn = false;
  BackgroundPlayRequested = false;
  KeyShift = 0;
  TempoFactor = 1.0;
}

TEST_F(SongScreenTest, ThePictureOfAFileThatIsMissingIsEmpty) {
  start();
  TwMainW& w = *wMainW;
  QTemporaryDir dir;
  messages.clear();  // what the start reported (no sound banks in the test's program folder)
  const QString png = dir.filePath("back.png");
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(png));
  showpicture(w, png, 0.6f);
  EXPECT_EQ(w.ImageBackground->Picture().size(), QSize(8, 6));
  // The float 0.6f is not exactly the double 0.6, hence the tolerance.
  EXPECT_NEAR(w.ImageBackground->Opacity(), 0.6, 1e-6);
  showpicture(w, dir.filePath("missing.png"), 0.2f);
  EXPECT_TRUE(w.ImageBackground->Picture().isNull());
  EXPECT_NEAR(w.ImageBackground->Opacity(), 0.6, 1e-6) << "a missing file keeps the opacity";
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SongScreenTest, AnEndedSongFollowedAtOnceKeepsTheLogoAway) {
  start();
  TwMainW& w = *wMainW;
  // Hidden beforehand, so the first reset must leave the logo alone and the second must bring it
  // back.
  w.ImageLogo->hide();
  PlaybackEnded = true;
  w.LabelNext->setText("Next one");
  NextSongIsStop = false;
  RESET_INTERFACE(w, 1);
  EXPECT_FALSE(w.ImageLogo->isVisibleTo(&w));
  w.LabelNext->setText("STOP");
  NextSongIsStop = true;
  RESET_INTERFACE(w, 1);
  EXPECT_TRUE(w.ImageLogo->isVisibleTo(&w));
  PlaybackEnded = false;
  NextSongIsStop = false;
}

// A case gives the song's age in milliseconds, the pending row and the history text expected. At
// 6000 ms the row gains its whole seconds, "6", and a line end; at 4000 ms nothing is written;
// "abc" adds nothing despite its 6 seconds.
TEST_F(SongScreenTest, TheResetClosesTheHistoryRowOfASongLongerThanFiveSeconds) {
  start();
  struct Case {
    int agoMs;
    QString text;
    QString csv;
  } cases[] = {{6000, "Song A;Author;", "Song A;Author;6\n"}, {4000, "Song B;Author;", ""}, {6000, "abc", ""}};
  for (const Case& c : cases) {
    HistoryCsv.clear();
    PendingCsvRow = c.text;
    LastSongStartTick = HistoryTickCount() - c.agoMs;
    RESET_INTERFACE(*wMainW, 1);
    EXPECT_EQ(HistoryCsv, c.csv) << c.agoMs;
    // The start tick is cleared in every case, whether or not a row was written.
    EXPECT_EQ(LastSongStartTick, 0u);
  }
  HistoryCsv.clear();
  PendingCsvRow.clear();
}

TEST_F(SongScreenTest, PreparingTheScreenHidesThePanelUntilTheNextTickAndEndsThePlaybackEnd) {
  start();
  TwMainW& w = *wMainW;
  // The timer is stopped so that no tick can show the panel before the checks; the tick is called
  // by hand further down.
  w.TimerEvent->stop();
  PlaybackEnded = true;
  // 185 seconds are 3 * 60 + 5, shown as "03:05".
  SongLengthSec = 185;
  CompanionActive = true;
  w.PanelGridFn->show();
  PrepareSongScreen(w);
  EXPECT_FALSE(PlaybackEnded);
  EXPECT_FALSE(w.PanelKaraoke->isVisibleTo(&w));
  EXPECT_FALSE(w.PanelGridFn->isVisibleTo(&w));
  EXPECT_FALSE(w.ImageLogo->isVisibleTo(&w));
  EXPECT_TRUE(w.LabelHave2nd->isVisibleTo(&w));
  EXPECT_EQ(w.LabelDuration->text(), "03:05");
  w.TimerEventTimer();
  EXPECT_TRUE(w.PanelKaraoke->isVisibleTo(&w));
  CompanionActive = false;
  SongLengthSec = 0;
}

TEST_F(SongScreenTest, OnlyDatabaseSongsAreMarkedPlayed) {
  start();
  CreatePlayedSongSet();
  CurrentSong.tipo = mftAudio;
  // Both edges of the accepted range: 1 and 19999999 are marked, while 0 and 20000000 just outside
  // are not.
  for (const int id : {0, 1, 19999999, 20000000}) {
    CurrentSong.id = id;
    MarkSongPlayed();
  }
  EXPECT_FALSE(SongWasPlayed(0));
  EXPECT_TRUE(SongWasPlayed(1));
  EXPECT_TRUE(SongWasPlayed(19999999));
  EXPECT_FALSE(SongWasPlayed(20000000));
  // Id 5 lies inside the range, so only the paused start can keep it from being marked.
  CurrentSong.id = 5;
  StartPaused = true;
  MarkSongPlayed();
  EXPECT_FALSE(SongWasPlayed(5)) << "a song that starts paused is not counted";
  StartPaused = false;
  ClearCurrentSong();
}

}  // namespace
}  // namespace zv::test
