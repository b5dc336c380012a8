// The main road as a new user meets it: the program starts with its sound banks and demo songs,
// the demo list opens, an MP3 with sync text plays with its lyrics advancing while key, tempo and
// volume change, the next song starts by itself after the wait, a karaoke MIDI plays with its lyrics
// and chords, and closing asks for confirmation and saves. Screenshots of the main window go to the build.
#include "demo_songs_fixture.h"

#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/startup/close_form.h"
#include "shell/tick/next_song_start.h"
#include "shell/tick/tick_state.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace zv::test {
namespace {

class MainRoadTest : public DemoSongsTest {
protected:
  void SetUp() override {
    DemoSongsTest::SetUp();
    if (IsSkipped()) return;
    shots = QDir(QCoreApplication::applicationDirPath()).filePath("main_road");
    QDir().mkpath(shots);
  }

  void screenshot(const QString& name) { wMainW->grab().save(QDir(shots).filePath(name)); }

  QString shots;
};

TEST_F(MainRoadTest, ANewUserPlaysTheDemoSongsAndQuits) {
  // The engine on "no sound", rendered by the test, so the road runs as fast as the machine can.
  startWithManualEngine();
  EXPECT_TRUE(wMainW->isVisible());
  WAIT_BEFORE = 1;

  // The demo songs list, from its button.
  ButtonMYSONGSClick(*wMainW);
  EXPECT_EQ(CurrentSonglist, -1);
  const int kar = rowOf("Demo Karaoke.kar"), mp3 = rowOf("Demo Sync Text.mp3");
  ASSERT_GE(kar, 0);
  ASSERT_GE(mp3, 0);

  // The MP3 with its sync text, and key and tempo while it plays.
  playRow(mp3);
  ASSERT_EQ(CurrentSong.tipo, mftAudio);
  EXPECT_EQ(CurrentSong.KarType, ktZV5Tag);
  for (int i = 0; i < 10; ++i) step();
  const QString sungBefore = SungText;
  ChangeKey(+1);
  ChangeKey(+1);
  TempoButtonDown(true, true);  // held for two ticks, then let go
  step();
  step();
  TempoUpHeld = false;
  float pitch = 0, tempo = 0;
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::TempoPitch, pitch);
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::Tempo, tempo);
  EXPECT_EQ(KeyShift, 2);
  EXPECT_FLOAT_EQ(pitch, 2.0f);
  EXPECT_GT(tempo, 0.0f);
  EXPECT_GT(TempoFactor, 1.0);
  SetSongVolume(60);
  EXPECT_EQ(SongVolume, 60);
  for (int i = 0; i < 15; ++i) step();
  screenshot("sync_text_mp3.png");
  EXPECT_NE(SungText, sungBefore);


  // At its end the next song of the list (the WAV with an LRC beside it) starts by itself after the wait.
  const QString playing = CurrentSong.filename;
  bool waited = false;
  // The end hands the next song over at once; it starts once the wait is over.
  for (int i = 0; i < 400 && (CurrentSong.filename == playing || PlaybackEnded); ++i) {
    step();
    waited = waited || wMainW->PanelWait->isVisible();
  }
  EXPECT_NE(CurrentSong.filename, playing);
  EXPECT_TRUE(waited);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying) << CurrentSong.filename.toStdString();
  EXPECT_EQ(QFileInfo(CurrentSong.filename).fileName(), "Demo LRC.wav");
  EXPECT_EQ(CurrentSong.KarType, ktLRC);



  // The karaoke MIDI: its lyrics are highlighted line by line and its chords follow.
  playRow(kar);
  ASSERT_EQ(CurrentSong.tipo, mftMidi);
  EXPECT_EQ(CurrentSong.KarType, ktLyrics);
  EXPECT_TRUE(CurrentSong.HaveChords);
  QStringList sung;
  QSet<int> chords;
  for (int i = 0; i < 40; ++i) {
    step();
    if (!SungText.isEmpty() && (sung.isEmpty() || sung.back() != SungText)) sung << SungText;
    if (CurrentChordIndex >= 0) chords.insert(CurrentChordIndex);
    if (i == 15) screenshot("karaoke_midi.png");
  }
  EXPECT_GE(sung.size(), 3) << sung.join(" | ").toStdString();
  EXPECT_GE(chords.size(), 2);

  // Closing asks, then saves the options.
  QFile::remove(OptionsFilePath);
  wMainW->ButtonCloseAppClick();
  ASSERT_NE(wMainW->CloseFormWindow(), nullptr);
  EXPECT_TRUE(wMainW->CloseFormWindow()->isVisible());
  wMainW->CloseFormWindow()->ButtonExitNow->click();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath));
}

}  // namespace
}  // namespace zv::test
