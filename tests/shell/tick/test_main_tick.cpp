// The main tick over a real player on a "no sound" device that the test renders: a list plays through
// with the wait before each next song, a stop during the wait drops the pending start, and the tick's
// own limits (before start-up, held buttons, the chord row's end).
#include "../fake_clock.h"
#include "fake_song_list.h"
#include "../shell_fixture.h"

#include "library/files/song_events.h"
#include "library/files/song_titles.h"
#include "lyrics/chord_names.h"
#include "lyrics/karaoke_screen.h"
#include "playback/players/cue_player.h"
#include "playback/services/library_services.h"
#include "playback/services/media_services.h"
#include "playback/start/song_start.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "shell/tick/next_song_start.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_services.h"
#include "shell/tick/tick_state.h"
#include "shell/tick/tick_texts.h"
#include "test_support.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace zv::test {
namespace {

// The open list: its next-song caption on the main window.
struct FakeLibrary : FakeSongList {
  // The rows are moved into the base, and the lambda reads wMainW when a caption is written, not
  // when the list is built, so the main window has to exist by the time a song is handed over.
  explicit FakeLibrary(std::vector<SongRow> rows)
      : FakeSongList(std::move(rows), [](const QString& caption) { wMainW->LabelNext->setText(caption); }) {}
};

// Runs the real main window and player while the test supplies time: step() renders 100 ms of
// sound and moves the fake clock by the same amount, so song ends, waits and ticks stay in step
// with each other and do not hang on the speed of the machine.
class MainTickTest : public ShellTest {
protected:
  // The end-of-song flags are globals that outlive a test. Cleared after start-up, they let the
  // first tick of a test begin with no ended song, no requested next song and no STOP ahead.
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    PlaybackEnded = PlayNextRequested = false;
    NextSongIsStop = false;
  }
  // A FakeLibrary is a local of the test body and is gone by now, so its pointer is taken out
  // before the base closes the program. The stream records are emptied for the same reason: the
  // next test must not meet handles of this one.
  void TearDown() override {
    InstallLibraryServices(nullptr);
    NextSongIsStop = false;
    PlayerStreams = {};
    TrackStreams = {};
    ShellTest::TearDown();
  }

  // Writes three playable files into the test's temporary folder: 22050 frames at 44100 Hz give
  // 0.5 s, or five steps, and the tones are 300, 400 and 500 Hz. The rows are numbered from 1
  // while the titles count from 0.
  std::vector<SongRow> threeSongs() {
    std::vector<SongRow> rows;
    for (int i = 0; i < 3; ++i) {
      const std::string path = dir.file("s" + std::to_string(i) + ".wav");
      writeWav16(path, sine16(300.0 + 100 * i, 0.4, 22050, 44100, 2), 44100, 2);  // half a second
      rows.push_back({i + 1, QString::fromStdString(path), "Song " + QString::number(i), {}, {}});
    }
    return rows;
  }

  // 100 ms of the program: the engine renders, what its syncs posted runs, the clock moves, the tick runs.
  void step() {
    // The fake clock moves by the milliseconds stepProgram hands over, so a wait of two seconds
    // takes about twenty steps whatever the real time is.
    stepProgram([this](int ms) { clock.advance(ms); });
  }

  TempDir dir;
  FakeClock clock;
};

TEST_F(MainTickTest, AListOfThreeSongsPlaysToTheEndWithTheCountDownBeforeEachNextSong) {
  FakeLibrary library(threeSongs());
  InstallLibraryServices(&library);
  WAIT_BEFORE = 2;
  PlaySongAt(0, QString());
  QStringList started{CurrentSong.title}, waits;
  bool logoDuringWait = false;
  // PlaybackEnded also holds during the wait between two songs, so it cannot end the loop alone:
  // the selection must have passed the last song and no start may be pending. Three songs of 0.5 s
  // and two waits of 2 s need some 55 steps; 200 is the cap if the list gets stuck.
  for (int i = 0; i < 200 && !(library.selected >= 3 && PlaybackEnded && !wMainW->NextSongStart->Pending()); ++i) {
    // A start is seen as PlaybackEnded falling from true to false within one step. The title alone
    // would not tell, because CurrentSong already names the next song while the wait is still
    // running.
    const bool ended = PlaybackEnded;
    step();
    if (ended && !PlaybackEnded) started << CurrentSong.title;
    if (wMainW->PanelWait->isVisible()) {
      // The caption stays the same for several steps, so it is noted only when it differs from the
      // last one noted. The second wait's -2 follows the first wait's -1 and is therefore kept.
      if (waits.isEmpty() || waits.back() != wMainW->LabelWait->text()) waits << wMainW->LabelWait->text();
      logoDuringWait = logoDuringWait || wMainW->ImageLogo->isVisible();
    }
  }
  EXPECT_EQ(started, (QStringList{"Song 0", "Song 1", "Song 2"}));
  // Three songs have two gaps, and a wait of 2 counts -2, -1 in each; the end of the list adds no
  // countdown of its own.
  EXPECT_EQ(waits, (QStringList{"Wait seconds : -2", "Wait seconds : -1", "Wait seconds : -2", "Wait seconds : -1"}));
  EXPECT_FALSE(logoDuringWait) << "a following song hides the logo between the songs";
  EXPECT_TRUE(PlaybackEnded);
  EXPECT_FALSE(wMainW->PanelWait->isVisible());
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kStopped);
  EXPECT_TRUE(wMainW->ImageLogo->isVisible()) << "the list ended on STOP";
  EXPECT_EQ(wMainW->LabelTime->text(), "00:00");
  EXPECT_TRUE(wMainW->PanelKaraoke->isVisible()) << "the tick shows the panel the song start hid";
}

TEST_F(MainTickTest, AStopOrAStartDuringTheWaitDropsThePendingStart) {
  // Both ways of leaving the wait run in one test, so the caption and the STOP flag are set back
  // at the top of each pass.
  for (const bool userStarts : {false, true}) {
    SCOPED_TRACE(userStarts ? "start" : "stop");
    FakeLibrary library(threeSongs());
    InstallLibraryServices(&library);
    WAIT_BEFORE = 3;
    wMainW->LabelNext->setText(QString());
    NextSongIsStop = false;
    PlaySongAt(0, QString());
    // The song lasts 0.5 s, so the panel should show well within these 30 steps (3 s). The loop
    // stops at the first sight of it, with nearly the whole wait still to run.
    for (int i = 0; i < 30 && !wMainW->PanelWait->isVisible(); ++i) step();
    ASSERT_TRUE(wMainW->NextSongStart->Pending());
    const QString waitingFor = CurrentSong.title;
    EXPECT_EQ(waitingFor, "Song 1");
    if (userStarts) {
      const std::string longer = dir.file("long.wav");  // still playing when the wait would have ended
      // Six seconds of sound outlast the 40 steps (4 s) below. The stream can then change only
      // through a start that was not dropped, not because this song ended.
      writeWav16(longer, sine16(220.0, 0.4, 44100 * 6, 44100, 2), 44100, 2);
      RESET_INTERFACE(*wMainW, 0);  // what a start from the grid does before it plays the song
      PlaySongAt(0, QString::fromStdString(longer));
    } else {
      RESET_INTERFACE(*wMainW, 1);  // what the stop button does
    }
    EXPECT_FALSE(wMainW->NextSongStart->Pending());
    EXPECT_FALSE(wMainW->PanelWait->isVisible());
    // The handle is taken after the reset and the user's start. Four seconds are then played
    // against a wait of three, so a start left pending would have fallen due and replaced it.
    const audio::Handle stream = CurrentStream();
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(CurrentStream(), stream) << "no song was started after the wait";
    // The library is local to this pass, so it is taken out before it goes out of scope.
    InstallLibraryServices(nullptr);
    audio::channelStop(CurrentStream());
  }
}

TEST_F(MainTickTest, AVideoStopsHalfASecondBeforeTheNextSongAndAStopCaptionArmsTheBackgroundMusic) {
  struct Media : MediaServices {
    int stops = 0;
    void VideoStop() override { ++stops; }
  } media;
  struct Duties : TickServices {
    int backgroundStarts = 0;
    void StartBackgroundTimer() override { ++backgroundStarts; }
  } duties;
  InstallMediaServices(&media);
  // The install call returns the services that were in place; they are kept to be put back at the
  // end, since duties dies with this test.
  TickServices* windowDuties = InstallTickServices(&duties);
  // With no wait before the song, the video's half second is the only delay left to measure.
  WAIT_BEFORE = 0;
  BackgroundMusicOn = true;
  wMainW->LabelNext->setText("STOP");
  NextSongIsStop = true;
  // The state of a video at its end is set by hand, so no video has to play. The file is never
  // written: the song start that follows must end in the FILE NOT FOUND caption, which shows that
  // it ran.
  CurrentSong.tipo = mftVideo;
  CurrentSong.filename = QString::fromStdString(dir.file("gone.mp4"));
  VideoEndArmed = true;
  PlayNextRequested = true;

  wMainW->TimerEventTimer();
  EXPECT_FALSE(PlayNextRequested);
  EXPECT_EQ(media.stops, 1);
  EXPECT_FALSE(VideoEndArmed);
  EXPECT_EQ(wMainW->NextSongStart->State(), TNextSongStart::Phase::VideoStop);
  // The limit is met from both sides: at 499 ms the start is still pending even after a tick, and
  // one more millisecond completes it. No tick is called after that, so the clock alone brings the
  // start.
  clock.advance(499);
  wMainW->TimerEventTimer();
  EXPECT_TRUE(wMainW->NextSongStart->Pending()) << "the tick goes on while the video stops";
  EXPECT_EQ(duties.backgroundStarts, 0);
  clock.advance(1);
  EXPECT_FALSE(wMainW->NextSongStart->Pending());
  EXPECT_EQ(duties.backgroundStarts, 1) << "the list stops here: the background music starts";
  EXPECT_TRUE(wMainW->LabelWarning->text().startsWith("FILE NOT FOUND!")) << "and the song start still ran";

  InstallMediaServices(nullptr);
  InstallTickServices(windowDuties);
  BackgroundMusicOn = false;
  ClearCurrentSong();
}

TEST_F(MainTickTest, TimeLyricsAndChordRowFollowThePlayingSong) {
  const std::string wav = dir.file("lines.wav");
  writeWav16(wav, sine16(330.0, 0.3, 44100 * 3, 44100, 2), 44100, 2);
  std::ofstream(dir.file("lines.lrc"), std::ios::binary) << "[ti:Two lines]\n[00:00.50]Hello world\n[00:01.50]Second line\n";
  PlaySongAt(0, QString::fromStdString(wav));
  ASSERT_EQ(CurrentSong.KarType, ktLRC);
  // Chords of the song's timeline, in English notation, shown in Italian.
  const char* names[] = {"C", "G", "F", "Am"};
  // Chords stand at 0, 1, 2 and 3 s, so the chord index equals the whole seconds played.
  for (int i = 0; i < 4; ++i) ChordTimeline[std::size_t(i)] = {std::uint32_t(i * 1000), names[i]};
  NormalizeChordNames(3);
  CurrentSong.HaveChords = true;
  USE_CHORD_ANIMATION = false;
  CHANGE_CHORD_NOTATION = 1;

  // At 1.2 s the first line (from 0.5 s) is being sung, the second (from 1.5 s) has not begun, and
  // the chord from 1.0 s is the current one.
  for (int i = 0; i < 12; ++i) step();  // 1.2 s
  EXPECT_EQ(wMainW->LabelTime->text(), "00:01");
  EXPECT_EQ(wMainW->LabelTimeTitle->text(), "Current");
  EXPECT_EQ(SungText, "Hello world");
  EXPECT_EQ(CurrentLineIndex, 1);
  EXPECT_EQ(DrawnLineIndex, 1) << "the rows scrolled to the new line";
  EXPECT_EQ(CurrentChordIndex, 1);
  // Box 0 holds the chord before the current one, box 1 the current one and the later boxes those
  // to come: C, G, F. The four chords reach box 3 at most, so box 8 is empty.
  EXPECT_EQ(wMainW->ChordBoxItems[0]->text(), EnglishToItalianRoot("C"));
  EXPECT_EQ(wMainW->ChordBoxItems[1]->text(), EnglishToItalianRoot("G"));
  EXPECT_EQ(wMainW->ChordBoxItems[2]->text(), EnglishToItalianRoot("F"));
  EXPECT_NE(wMainW->ChordBoxItems[1]->text(), "G");
  EXPECT_TRUE(wMainW->ChordBoxItems[8]->text().isEmpty());

  // Paused, the labels still follow a jump; playing on, the next line and chord come.
  audio::channelPause(CurrentStream());
  ShowRemainingTime = true;
  wMainW->TimerEventTimer();
  EXPECT_EQ(PlayerActiveState, audio::kPaused);
  EXPECT_EQ(wMainW->LabelTimeTitle->text(), "Remaining");
  // 3 s less 1.2 s leaves 1.8 s, and the label cuts the fraction off instead of rounding it up to
  // 2.
  EXPECT_EQ(wMainW->LabelTime->text(), "-00:01");
  ShowRemainingTime = false;
  audio::channelPlay(CurrentStream(), false);
  for (int i = 0; i < 10; ++i) step();  // 2.2 s
  EXPECT_EQ(SungText, "Second line");
  EXPECT_EQ(DrawnLineIndex, 2);
  EXPECT_EQ(wMainW->ChordBoxItems[1]->text(), EnglishToItalianRoot("F"));
  // 2.2 s of 3 s is 73.3 percent, shown as 73.
  EXPECT_EQ(wMainW->ProgressSeekBottom->value(), 73);

  audio::channelStop(CurrentStream());
  // The timeline is global, so its entries are set back to free before another test reads it.
  for (auto& c : ChordTimeline) c = {kFreeChordPos, QString()};
  CHANGE_CHORD_NOTATION = 0;
}

TEST_F(MainTickTest, TheSongsEventsFireAsThePositionPassesThem) {
  EXPECT_EQ(MidiTitleFilters[27], "UNTITLED") << "start-up filled the import's title filters";
  const std::string wav = dir.file("events.wav");
  writeWav16(wav, sine16(330.0, 0.3, 44100 * 2, 44100, 2), 44100, 2);
  ClearEvents();
  // The event lies at 500 ms and brings the song volume to 40, as the checks below show.
  AddEvent(4, 500, 40, 0, 0, 0, "");
  ASSERT_TRUE(SaveEvents(QString::fromStdString(wav) + ".zgev"));
  // Emptied after saving, so the one event found once the song has started can only have come from
  // the file beside the song.
  ClearEvents();
  CurrentSong.id = 0;
  PlaySongAt(0, QString::fromStdString(wav));
  ASSERT_TRUE(HasSongEvents) << "song start loaded the timeline through the library";
  ASSERT_EQ(SongEvents.size(), 1u);
  EXPECT_EQ(SongVolume, 100);
  // Three steps reach 300 ms, short of the event; four more reach 700 ms and pass it.
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(SongVolume, 100);
  for (int i = 0; i < 4; ++i) step();  // past 0.5 s
  EXPECT_EQ(SongVolume, 40);
  EXPECT_EQ(wMainW->SongVolume->value(), 40);
  audio::channelStop(CurrentStream());
  ClearEvents();
}

TEST_F(MainTickTest, TheTickIdlesBeforeStartUpAndHeldButtonsStopAtTheirLimits) {
  InitDone = false;
  wMainW->LabelTempo->setText("x");
  wMainW->TimerEventTimer();
  EXPECT_EQ(wMainW->LabelTempo->text(), "x");
  InitDone = true;

  CurrentSong.tipo = mftAudio;  // no stream: the factor is still taken
  // Starting just under the limit shows the order of check and step: the first of three ticks goes
  // from 1.995 to 2.005, and the other two find the factor above 2.0 and leave it. The next song's
  // tempo, from 199, stands at 200 after the same three ticks.
  TempoFactor = 1.995;
  TempoUpHeld = true;
  NextSong.OvTempo = 199;
  NextTempoUpHeld = true;
  for (int i = 0; i < 3; ++i) wMainW->TimerEventTimer();
  EXPECT_NEAR(TempoFactor, 2.005, 1e-9) << "checked before the step, so one step passes 2.0";
  EXPECT_EQ(NextSong.OvTempo, 200);
  TempoUpHeld = NextTempoUpHeld = false;
  NextSong.OvTempo = 51;
  NextTempoDownHeld = true;
  for (int i = 0; i < 3; ++i) wMainW->TimerEventTimer();
  EXPECT_EQ(NextSong.OvTempo, 50);
  NextTempoDownHeld = false;
  EXPECT_EQ(wMainW->LabelTempoNext->text(), "T: 50 %");
  TempoFactor = 1.0;
}

// Between songs the tick rests at a slow pace; a click on a control and a song's start bring the 100 ms
// pace back at once, and it holds while the song plays.
TEST_F(MainTickTest, TheTickRestsBetweenSongsAndAClickOrASongStartWakesIt) {
  TwMainW& w = *wMainW;
  w.resize(1280, 720);
  QCoreApplication::processEvents();
  KeyShift = 0;
  CurrentSong.tipo = mftAudio;  // no stream, but a key to change
  w.TimerEvent->start(100);
  // The seek bar's time after the start runs out first.
  for (int i = 0; i < 30 && w.TimerEvent->interval() == 100; ++i) w.TimerEventTimer();
  EXPECT_TRUE(w.TimerEvent->isActive());
  EXPECT_GT(w.TimerEvent->interval(), 100) << "nothing moves: the tick rests";

  QTest::mouseClick(w.ButtonTonePiu, Qt::LeftButton, {}, w.ButtonTonePiu->rect().center());
  EXPECT_EQ(w.TimerEvent->interval(), 100) << "the click woke it";
  // Here the window's own timer has to deliver the tick through the event loop, which proves that
  // the shorter interval is in effect and not merely set.
  EXPECT_TRUE(processUntil([&] { return w.LabelTone->text() == "Key 1"; })) << "the next tick shows the new key";
  w.TimerEventTimer();
  EXPECT_GT(w.TimerEvent->interval(), 100) << "it rests again";

  const std::string song = dir.file("rest.wav");
  writeWav16(song, sine16(440.0, 0.4, 22050, 44100, 2), 44100, 2);  // half a second
  // With STOP ahead nothing follows this song, so the tick is free to rest once it has ended.
  NextSongIsStop = true;
  PlaySongAt(0, QString::fromStdString(song));
  EXPECT_EQ(w.TimerEvent->interval(), 100) << "the song's start woke it";
  int ticks = 0;
  for (; ticks < 30 && !PlaybackEnded; ++ticks) {
    step();
    // The flag is checked again after the step, because the step in which the song ends is no
    // longer held to the fast pace.
    if (!PlaybackEnded) EXPECT_EQ(w.TimerEvent->interval(), 100) << "while the song plays, tick " << ticks;
  }
  ASSERT_TRUE(PlaybackEnded);
  step();
  EXPECT_GT(w.TimerEvent->interval(), 100) << "at rest after the song's end";
  w.TimerEvent->stop();
  // The click left the key at 1; the shift is global and is set back for later tests.
  KeyShift = 0;
}

TEST(TickTexts, LabelsAndTheChordRowsEnd) {
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(Nearest(2.5), 2);
  EXPECT_EQ(Nearest(3.5), 4);
  MEDIA_FILE next;
  EXPECT_EQ(NextToneLabelText(next), "Key -");
  EXPECT_EQ(NextTempoLabelText(next), "T: -");
  next.OvTone = 2;
  next.OvTempo = 110;
  next.OrigTempo = 120;
  next.tipo = mftMidi;
  EXPECT_EQ(NextToneLabelText(next), "Key 2");
  // For MIDI the percentage is applied to the song's own tempo, 120 x 110 / 100 = 132; audio shows
  // the percentage itself.
  EXPECT_EQ(NextTempoLabelText(next), "T: 132");
  next.tipo = mftAudio;
  EXPECT_EQ(NextTempoLabelText(next), "T: 110 %");
  EXPECT_EQ(CueTimeText(61042), "01:01:042");
  // The folder is dropped and the name cut to 48 characters, which takes the extension with it
  // here; 75.9 s is cut to 01:15.
  EXPECT_EQ(HostedCaption("7", "/songs/" + QString(60, 'a') + ".mp3", 75.9), "7 " + QString(48, 'a') + " : 01:15");

  // Each chord is named after its index, so a box tells which entry it took. The spaces around the
  // names must be gone in the row.
  for (int i = 0; i < kChordTimelineSize; ++i) ChordTimeline[std::size_t(i)] = {std::uint32_t(i * 1000), " C" + QString::number(i) + " "};
  // Box k takes chord 4089 + k, one before the index asked for; from 4094 on the timeline has
  // nothing to show and the boxes stay empty.
  const auto row = ChordRowAt(4090);
  EXPECT_EQ(row[0], "C4089");
  EXPECT_EQ(row[1], "C4090");
  EXPECT_EQ(row[4], "C4093");
  for (int k = 5; k <= 8; ++k) EXPECT_TRUE(row[std::size_t(k)].isEmpty()) << k;
  // The first chord has none before it, so box 0 is empty.
  EXPECT_TRUE(ChordRowAt(0)[0].isEmpty());
  for (auto& c : ChordTimeline) c = {kFreeChordPos, QString()};
}

}  // namespace
}  // namespace zv::test
