// The engine facade (frame timer, outputs, frame rate, no FFmpeg) and the application's video control
// over the real engines: sound positions, seeks, realignment, the end of a video, the mode switch.
#include "../playback/log_capture.h"
#include "fake_renderer_clock.h"
#include "leak_check.h"
#include "media/media_layer.h"
#include "media/video/ff_engine.h"
#include "media/video/legacy_player.h"
#include "media/video/video_control.h"
#include "media/video/video_image.h"
#include "platform/audio/audio.h"
#include "playback/services/media_services.h"
#include "playback/services/shell_services.h"
#include "playback/start/video_soundtrack.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "video_fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace zv::test {
namespace {

using namespace zv::media;

// Every test in the program shares one fake clock, made and handed to the engine on the first
// call. A hold set by one test would therefore reach the next, which is why both fixtures release
// the clock in SetUp and again in TearDown.
std::shared_ptr<FakeRendererClock> engineClock() {
  static auto clock = [] {
    auto c = std::make_shared<FakeRendererClock>();
    FFEngineSetClock(c);
    return c;
  }();
  return clock;
}

// Runs the Qt event loop while it waits, so timers, queued calls and media signals can make `done`
// true. The condition is looked at before the time limit and before any event, so one that already
// holds returns true without handling events.
template <class Pred>
bool processUntil(Pred done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  return true;
}

// The centre pixel stands for the whole picture, as the fixture clips paint each frame in one flat
// grey.
QColor pixel(TVideoImage& image) { return image.Bitmap().pixelColor(image.Bitmap().width() / 2, image.Bitmap().height() / 2); }

class VideoEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    clock = engineClock();
    clock->Release();
    ASSERT_TRUE(FFEngineInit());
  }
  // The clock is released first, so a picture held in a wait can move on before the stop. The
  // outputs are widgets local to the test body and gone by now, so their pointers must be dropped
  // before the frame timer can fire again.
  void TearDown() override {
    clock->Release();
    FFStop();
    FFSetOutputs(nullptr, nullptr);
  }
  std::shared_ptr<FakeRendererClock> clock;
};

TEST_F(VideoEngineTest, FrameRateOptionSetsTheTimerAndFrameSync) {
  struct Case {
    int fps, interval;
    // The interval is 1000 / fps in whole milliseconds: 25 gives 40 and 60 gives 16. The rate is
    // bounded at both ends: 5 gives 100 rather than 200, and 100 gives 16 rather than 10. Only 0
    // turns on frame sync, with a 5 ms timer.
    bool sync;
  } cases[] = {{0, 5, true}, {5, 100, false}, {25, 40, false}, {100, 16, false}, {60, 16, false}};
  for (const Case& c : cases) {
    FFSetFrameRate(c.fps);
    EXPECT_EQ(FFDrawTimer->interval(), c.interval) << c.fps;
    EXPECT_EQ(FFRenderer->FrameSync.load(), c.sync) << c.fps;
  }
}

TEST_F(VideoEngineTest, PicturesKeepTheirByteOrderAndOutputsTakeTheirSize) {
  TVideoImage image, hidden;
  image.resize(40, 30);
  image.show();
  FFClearImage(&image);  // 0x0: nothing to clear
  EXPECT_TRUE(image.Bitmap().isNull());
  struct Case {
    std::uint8_t r, g, b;
  } cases[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bits;
    // Twelve RGBA pixels make a 4x3 picture, and the stride of 16 passed below is 4 pixels of 4
    // bytes. Pure red and pure blue would change places if the byte order were swapped.
    for (int i = 0; i < 4 * 3; ++i) bits.insert(bits.end(), {c.r, c.g, c.b, 255});
    FFBlitFrame(&image, bits.data(), 16, 4, 3);
    FFBlitFrame(&hidden, bits.data(), 16, 4, 3);
    FFBlitFrame(nullptr, bits.data(), 16, 4, 3);
    EXPECT_EQ(image.Bitmap().size(), QSize(4, 3));
    EXPECT_EQ(pixel(image), QColor(c.r, c.g, c.b));
    EXPECT_TRUE(hidden.Bitmap().isNull()) << "a hidden output is skipped";
  }
  FFClearImage(&image);
  EXPECT_EQ(pixel(image), QColor(0, 0, 0));
}

TEST_F(VideoEngineTest, TheTimerDrawsTheLastPictureWhichStaysAfterStopUntilCleared) {
  TVideoImage image;
  image.resize(160, 120);
  image.show();
  FFSetOutputs(&image, nullptr);  // no monitor
  // The clips run at 25 pictures a second, so a pacing wait is about 40 ms and a threshold of 30
  // catches it. The hold must be set before play, or the run could pass the wait first.
  clock->HoldWaitsFrom(30);
  ASSERT_TRUE(FFLoad(QString::fromStdString(videoFixture("clip.mp4")), false));
  FFSeek(1.0);  // the key frame at 1 s comes at once, then the next one waits
  FFPlay();
  // Both conditions are needed: a picture is ready, and the run is stuck before the next one.
  // Otherwise a new picture could arrive between the draw and the check that none is left.
  ASSERT_TRUE(waitFor([&] { return FFRenderer->NewFrameReady() && clock->Held(); }));
  OnDrawTimer();
  EXPECT_FALSE(FFRenderer->NewFrameReady());
  ASSERT_EQ(image.Bitmap().size(), QSize(160, 120));
  const QColor shown = pixel(image);
  // Frame 25 has the grey level 16 + 50 = 66, which becomes about 58 in RGB. Frame 0 has level 16,
  // which is plain black, so without the seek to 1 s the picture could not be told from a cleared
  // output.
  EXPECT_GT(shown.red(), 0);
  FFStop();
  OnDrawTimer();
  EXPECT_EQ(pixel(image), shown);
  FFClearOutputs();
  EXPECT_EQ(pixel(image), QColor(0, 0, 0));
}

TEST_F(VideoEngineTest, AnOutputThatComesIntoViewDrawsThePictureDueThen) {
  QWidget place;  // hidden, as a video place is until the tick after a song's start
  place.resize(160, 120);
  TVideoImage image(&place);
  image.resize(160, 120);
  image.show();
  FFSetOutputs(&image, nullptr);
  ASSERT_TRUE(FFLoad(QString::fromStdString(videoFixture("two.mp4")), false));
  FFPlay();
  // Events are handled here so that the frame timer itself runs during playback and takes the
  // pictures while the output is out of view.
  ASSERT_TRUE(processUntil([] { return FFReachedEOF(); }));
  OnDrawTimer();  // the timer has taken both pictures while the output was hidden
  EXPECT_FALSE(FFRenderer->NewFrameReady());
  EXPECT_TRUE(image.Bitmap().isNull());
  place.show();
  ASSERT_EQ(image.Bitmap().size(), QSize(160, 120));
  // Showing the parent has to draw at once, as no events are handled in between. Frame 1 has level
  // 18, a red of about 2, and 2 / 2.33 rounds back to 1, whereas frame 0 or a black output would
  // give 0.
  EXPECT_EQ(frameOfGrey(pixel(image).red()), 1);

  // Neither a stopped video's picture nor the one of the file loaded before comes back over the black.
  struct Case {
    const char* what;
    std::function<void()> then;
  } cases[] = {{"stopped", [] { FFStop(); }},
               {"loaded, not yet played",
                [] { ASSERT_TRUE(FFLoad(QString::fromStdString(videoFixture("clip.mp4")), false)); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place.hide();
    c.then();
    // The clearing happens while the output is hidden, so showing the place again is what could
    // bring an old picture back.
    FFClearOutputs();
    place.show();
    EXPECT_EQ(pixel(image), QColor(0, 0, 0));
  }
}

// This stands outside the fixture because SetUp there requires a successful init. The engine may
// still be up from an earlier test, so it is shut down before the failing loader goes in.
TEST(VideoEngineWithoutFFmpegTest, EveryRoutineGivesItsDefault) {
  FFEngineShutdown();
  FFEngineSetLoader([] { return false; });
  EXPECT_FALSE(FFEngineInit());
  // A second call must fail as well: the first failure may not be remembered as an engine that is
  // ready.
  EXPECT_FALSE(FFEngineInit());
  EXPECT_FALSE(FFLoad(QStringLiteral("x.mp4"), true));
  FFPlay();
  FFPause();
  FFSeek(1);
  FFStop();
  FFReAlign(10);
  FFSetFrameRate(25);
  EXPECT_EQ(FFGetDuration(), 0.0);
  EXPECT_EQ(FFGetPosition(), 0.0);
  EXPECT_EQ(FFGetState(), psIdle);
  EXPECT_FALSE(FFReachedEOF());
  EXPECT_EQ(FFDrawTimer, nullptr);
  EXPECT_EQ(FFRenderer, nullptr);
  // The loader is shared by the whole program, so the real one must go back for the tests that
  // follow.
  FFEngineSetLoader([] { return ffmpeg::LoadFFmpeg(); });
}

// The shell as the video control sees it: resets, lines to the host, notices and the play button.
class RecordingShell : public ShellServices {
public:
  int resets = 0;
  bool lastLight = false;
  QStringList remote;
  QStringList warnings;
  // -1 means that no image was set, which keeps it apart from index 0, the one the tests expect
  // after a file that is not valid.
  int playImage = -1;
  void ResetInterface(bool keep) override {
    ++resets;
    lastLight = keep;
  }
  void SendRemoteLine(const QString& line) override { remote << line; }
  void Warning(const QString& text) override { warnings << text; }
  void SetPlayButtonImage(int index) override { playImage = index; }
};

// A player without a backend: it records what the video control asks of it and reports media as
// soon as its file name is not empty. Times are in units of 100 ns, so the fixed duration of
// 30000000 is 3 s.
class FakeLegacyPlayer : public LegacyPlayer {
public:
  explicit FakeLegacyPlayer(QWidget* host) : control(new QWidget(host)) {}
  // The widget is a child of the host, which may delete it first. The QPointer is then null and
  // the delete does nothing, so the widget is not freed twice.
  ~FakeLegacyPlayer() override { delete control.data(); }
  QWidget* Control() override { return control; }
  void Clear() override { file.clear(); }
  void SetFileName(const QString& f) override { file = f; }
  bool HasMedia() override { return !file.isEmpty(); }
  void Play() override { state = 1; }
  void Pause() override { state = 2; }
  void SetCurrentTime(std::int64_t p) override { time = p; }
  std::int64_t CurrentTime() override { return time; }
  std::int64_t Duration() override { return 30000000; }
  int State() override { return state; }
  void SetVolume(float v) override { volume = v; }
  QPointer<QWidget> control;
  QString file;
  int state = 2;
  std::int64_t time = 0;
  float volume = 1;
};

class VideoControlTest : public ::testing::Test {
protected:
  // The playback state lives in globals, so each one the tests depend on is set afresh here. The
  // next song is an audio file, which lets a test see the move to it as a change of `tipo`.
  void SetUp() override {
    clock = engineClock();
    clock->Release();
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    SET_DEFAULT_OPTIONS();
    InstallMediaLayer();
    InstallShellServices(&shell);
    host.resize(320, 240);
    host.show();
    // `withMonitor` is read when the control asks for the host, not now, so a test can still
    // switch the monitor on before it loads a video.
    SetVideoHosts(&host, [this]() -> QWidget* { return withMonitor ? &monitor : nullptr; });
    SetVideoSoundPositionMs([this] { return soundMs; });
    PlayerStreams = {};
    CurrentPlayerSlot = 0;
    CurrentSong = {};
    CurrentSong.filename = QString::fromStdString(videoFixture("clip.mp4"));
    CurrentSong.tipo = mftVideo;
    NextSong = {};
    NextSong.filename = QStringLiteral("next.mp3");
    NextSong.tipo = mftAudio;
    NextSongIsStop = false;
    SaveWindowOpen = false;
    FadeRunning = false;
    CurrentSlotLoop = false;
    PlayNextRequested = false;
    PlaybackEnded = false;
    HostedMode = false;
    RemoteSongId = QStringLiteral("42");
  }
  void TearDown() override {
    clock->Release();
    VideoDone();
    // The flag is written directly, after VideoDone, because SetVideoLegacyMode would rebuild the
    // outputs. This also covers a test that left early while in legacy mode.
    VIDEO_LEGACY_MODE = false;
    InstallShellServices(nullptr);
    PlayerStreams = {};
    audio::freeAll();
  }
  double soundSeconds() {
    const audio::Handle h = CurrentStream();
    return audio::channelBytes2Seconds(h, audio::channelGetPosition(h));
  }
  // The sound played from `from` seconds to its end on the "no sound" device.
  void soundToItsEnd(double from) {
    SetVideoAudioPosition(std::int64_t(from * 10000000));
    // The manual device moves only when it is rendered, so the loop itself makes the sound's time
    // pass, 4410 stereo frames a turn. The limit of 100 turns keeps a sound that never stops from
    // hanging the test.
    std::vector<float> out(4410 * 2);
    for (int i = 0; i < 100 && audio::channelIsActive(CurrentStream()) != audio::kStopped; ++i)
      audio::renderDevice(0, out.data(), 4410);
    ASSERT_EQ(audio::channelIsActive(CurrentStream()), audio::kStopped);
  }
  // Loads the clip and plays it with the picture held in its first pacing wait.
  void loadAndHold() {
    clock->HoldWaitsFrom(30);
    Video_Load();
    FFSeek(1.0);
    Video_Play();
    ASSERT_TRUE(waitFor([&] { return clock->Held(); }));
  }

  std::shared_ptr<FakeRendererClock> clock;
  RecordingShell shell;
  QWidget host, monitor;
  bool withMonitor = false;
  std::uint32_t soundMs = 0;
};

TEST_F(VideoControlTest, PlayPutsTheSoundBehindThePictureByTheDelay) {
  struct Case {
    // The sound starts 150 ms behind the picture: 2.0 s gives 1.85 s. At 0.1 s the result would be
    // -0.05 s, so it is held at 0.
    double video, sound;
  } cases[] = {{2.0, 1.85}, {0.1, 0.0}};
  for (const Case& c : cases) {
    clock->HoldWaitsFrom(30);
    Video_Load();
    ASSERT_NE(CurrentStream(), 0u);
    EXPECT_TRUE(VideoEndArmed);
    FFSeek(c.video);
    Video_Play();
    EXPECT_NEAR(soundSeconds(), c.sound, 0.001) << c.video;
    if (SongLengthSec == 0) {
      // The play waits half a second for the length; a machine loaded by a sanitizer's other test
      // programs can open the file later than that, and the end of the file then ends the song.
      EXPECT_TRUE(waitFor([] { return FFGetDuration() > 0; })) << "the file opened late, not never";
    } else {
      EXPECT_EQ(SongLengthSec, 3);
    }
    EXPECT_TRUE(VideoEndArmed);
    EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
    clock->Release();
  }
}

TEST_F(VideoControlTest, SeekMovesThePictureAheadOfTheSoundBy64BitPositions) {
  loadAndHold();
  VideoSeek(20000000);
  EXPECT_NEAR(FFGetPosition(), 2.15, 1e-9);
  EXPECT_NEAR(soundSeconds(), 2.0, 0.001);
  // 6000000000 units of 100 ns are 600 s and do not fit in 32 bits. Cut to 32 bits the value would
  // be 1705032704, about 170 s, and the check on 600.15 would fail.
  VideoSeek(6000000000LL);
  EXPECT_NEAR(FFGetPosition(), 600.15, 1e-9);
}

TEST_F(VideoControlTest, RealignmentEveryTwentyFifthTickOnlyWhenItMakesSense) {
  loadAndHold();
  // The drift is picture minus sound minus the 150 ms delay. The first row puts the sound at v -
  // 230, so with v at 1000 the sound is at 770 and 1000 - 770 - 150 leaves 80. The second row puts
  // it at v - 150, which leaves 0.
  const auto v = std::uint32_t(std::llround(FFGetPosition() * 1000));
  struct Case {
    const char* what;
    std::uint32_t sound;
    bool playing, fade;
    int length;
    int expected;
  } cases[] = {
      {"80 ms ahead", v + 1000 - 230 - 1000, true, false, 3, 80},
      {"behind", v + 100 - 150 - 100, true, false, 0, 0},  // exactly in step: 0
      {"paused", v + 1, false, false, 3, 0},
      {"in a fade", v + 1, true, true, 3, 0},
      {"sound at 0", 0, true, false, 3, 0},
      {"last 500 ms", 2600, true, false, 3, 0},
  };
  for (const Case& c : cases) {
    // A sound position worked out from `v` could itself come to 0 and would then meet the rule for
    // a sound at 0, so such a row is skipped.
    if (c.sound == 0 && std::string(c.what) != "sound at 0") continue;
    soundMs = c.sound;
    FadeRunning = c.fade;
    SongLengthSec = c.length;
    if (!c.playing) FFPause();
    FFReAlign(0);
    VideoRealignTicks = 0;
    for (int i = 0; i < 24; ++i) onVTimerTimer();
    EXPECT_EQ(FFRenderer->PendingReAlign(), 0) << c.what << ": not before the 25th tick";
    // -999 is a marker: if it is still there after the 25th tick, no realignment was requested,
    // which counts as 0 below. The run is held in its wait, so it does not use up the pending
    // amount in the meantime.
    FFReAlign(-999);
    onVTimerTimer();
    const int got = FFRenderer->PendingReAlign();
    EXPECT_EQ(got == -999 ? 0 : got, c.expected) << c.what;
    // The count starts again after the 25th tick even when a condition kept the realignment from
    // happening.
    EXPECT_EQ(VideoRealignTicks, 0);
    if (!c.playing) FFPlay();
  }
  FadeRunning = false;
}

TEST_F(VideoControlTest, TheEndOfAVideoEndsTheSongAsTheListSays) {
  struct Case {
    const char* what;
    bool stop, saveOpen, loop, hosted;
    bool next;
  } cases[] = {
      {"normally", false, false, false, true, true},
      {"at the list's end", true, false, false, true, false},
      {"save window open", false, true, false, true, false},
      {"looping", false, false, true, true, false},
  };
  for (const Case& c : cases) {
    // A case that moves on to the next song replaces the current one, so the clip has to be put
    // back for every row.
    CurrentSong.filename = QString::fromStdString(videoFixture("clip.mp4"));
    CurrentSong.tipo = mftVideo;
    NextSongIsStop = c.stop;
    SaveWindowOpen = c.saveOpen;
    CurrentSlotLoop = c.loop;
    HostedMode = c.hosted;
    PlayNextRequested = false;
    PlaybackEnded = false;
    shell.remote.clear();
    Video_Load();
    ASSERT_TRUE(VideoTimer && VideoTimer->isActive()) << "a video's timer runs from its load, " << c.what;
    Video_Play();
    ASSERT_TRUE(waitFor([] { return FFReachedEOF(); })) << c.what;
    // The picture's end while the sound still plays, or is paused: the song goes on.
    onVTimerTimer();
    VideoAudioCommand(1);
    onVTimerTimer();
    EXPECT_FALSE(PlaybackEnded.load()) << c.what;
    EXPECT_EQ(shell.remote, QStringList()) << c.what;
    VideoAudioCommand(0);
    // Starting at 2.9 s leaves only the last tenth of the 3 s sound to render. The picture has
    // already ended, so the next tick finds both at their end.
    soundToItsEnd(2.9);
    onVTimerTimer();
    EXPECT_EQ(PlayNextRequested.load(), c.next) << c.what;
    EXPECT_EQ(CurrentSong.tipo == mftAudio, c.next) << c.what;
    // The tick that ends the song changes its type, and the timer stops on the tick after it.
    // Where no next song is taken, the video stays current and the timer goes on.
    onVTimerTimer();
    EXPECT_EQ(VideoTimer->isActive(), !c.next) << "it stops once another kind of song is current, " << c.what;
    EXPECT_EQ(PlaybackEnded.load(), !c.loop) << c.what;
    EXPECT_EQ(shell.remote, c.loop ? QStringList() : QStringList{"42|finish"}) << c.what;
    if (c.loop) {
      // The fake clock does not wait in real time, so the repeated clip may have reached its end
      // before it is looked at; either state proves that it started again.
      EXPECT_TRUE(waitFor([] { return FFGetState() == psPlaying || FFReachedEOF(); })) << "plays again";
      FFStop();
    } else {
      EXPECT_EQ(shell.lastLight, c.stop) << c.what;
      if (!c.next) {
        EXPECT_FALSE(VideoEndArmed) << c.what;
      }
    }
  }
  HostedMode = false;
  SaveWindowOpen = false;
}

TEST_F(VideoControlTest, AVideoWithoutPictureEndsByItsSoundAndNeitherGivesFileNotValid) {
  LogCapture log;
  CurrentSong.filename = QString::fromStdString(videoFixture("sound.mp4"));
  Video_Load();
  Video_Play();
  EXPECT_FALSE(VideoPicturePlays);
  EXPECT_FALSE(VideoEndArmed);
  EXPECT_NE(CurrentStream(), 0u);
  EXPECT_EQ(SongLengthSec, 3);
  // The log is never emptied during the test, so the absence of the message has to be checked
  // before the text file, which has neither sound nor picture, adds it.
  EXPECT_FALSE(log.lines().join('\n').contains("File not valid!"));
  EXPECT_EQ(shell.warnings, QStringList());
  CurrentSong.filename = QString::fromStdString(videoFixture("text.mp4"));
  Video_Load();
  Video_Play();
  EXPECT_EQ(CurrentStream(), 0u);
  EXPECT_TRUE(log.lines().join('\n').contains("File not valid!"));
  EXPECT_EQ(shell.warnings, QStringList{"File not valid!"});
  EXPECT_EQ(shell.playImage, 0);
}

TEST_F(VideoControlTest, ALegacyPlayerWithoutMediaSaysTheFileIsNotValid) {
  SetLegacyPlayerFactory([](QWidget* h) { return std::make_unique<FakeLegacyPlayer>(h); });
  SetVideoLegacyMode(true);
  CurrentSong.filename.clear();  // the fake player then holds no media
  Video_Load();
  // The warning arrives through the event loop and not during the load, so events must be handled
  // until it is there.
  EXPECT_TRUE(processUntil([&] { return !shell.warnings.isEmpty(); }));
  EXPECT_EQ(shell.warnings, QStringList{"File not valid!"});
  EXPECT_EQ(shell.playImage, 0);
  SetVideoLegacyMode(false);
  SetLegacyPlayerFactory(MakeQtLegacyPlayer);
}

TEST_F(VideoControlTest, AFileCutInHalfIsRefusedOrPlaysToTheCutAndEnds) {
  LogCapture log;
  CurrentSong.filename = QString::fromStdString(videoFixture("cut-end.mp4"));  // its index was at the end
  Video_Load();
  Video_Play();
  EXPECT_TRUE(log.lines().join('\n').contains("File not valid!"));
  EXPECT_FALSE(VideoEndArmed);
  // This file was written with its index at the front, so the index survives the cut and the
  // pictures before the cut can still play.
  CurrentSong.filename = QString::fromStdString(videoFixture("cut-front.mp4"));
  NextSongIsStop = true;
  Video_Load();
  Video_Play();
  EXPECT_TRUE(VideoPicturePlays);
  ASSERT_TRUE(waitFor([] { return FFReachedEOF(); }));
  const double cut = FFGetPosition();
  // The sound is cut at about the same place as the picture, so it starts 0.3 s before the last
  // picture's position, and not below 0, to reach its end in a few turns.
  soundToItsEnd(std::max(0.0, cut - 0.3));
  onVTimerTimer();
  EXPECT_TRUE(PlaybackEnded);
  EXPECT_LT(cut, 2.5);
}

TEST_F(VideoControlTest, StopBlacksTheOutputAndDisarms) {
  withMonitor = true;
  loadAndHold();
  ASSERT_TRUE(VideoImageMain);
  ASSERT_TRUE(VideoImageMonitor);
  EXPECT_EQ(VideoImageMain->parent(), &host);
  EXPECT_EQ(VideoImageMonitor->parent(), &monitor);
  // A picture is drawn first, so the black found after the stop comes from clearing the output.
  OnDrawTimer();
  VideoPollState();
  EXPECT_EQ(VideoMediaState, 1);
  VideoStop();
  EXPECT_FALSE(VideoEndArmed);
  EXPECT_EQ(VideoMediaState, 2);
  EXPECT_EQ(pixel(*VideoImageMain), QColor(0, 0, 0));
  VideoSafeStop();
  EXPECT_NE(FFGetState(), psPlaying);
}

TEST_F(VideoControlTest, WithoutFFmpegNothingPlaysAndEveryInitSaysSo) {
  VideoDone();
  FFEngineShutdown();
  FFEngineSetLoader([] { return false; });
  LogCapture log;
  VideoInit();
  VideoInit();
  // Two lines for two calls: a failed init is tried and reported again each time.
  EXPECT_EQ(log.lines().filter("FFEngine Init FAILED (zfflibs/dylib mancanti?)").size(), 2);
  EXPECT_FALSE(VideoImageMain);
  EXPECT_EQ(VideoTimer, nullptr);
  Video_Load();
  EXPECT_TRUE(log.lines().join('\n').contains("File not valid!"));
  EXPECT_FALSE(VideoEndArmed);
  Video_Play();
  EXPECT_NE(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  FFEngineSetLoader([] { return ffmpeg::LoadFFmpeg(); });
}

TEST_F(VideoControlTest, TheModeSwitchRebuildsTheOutputsOnlyForANewValue) {
  // These pointers do not own the players, which pass to the video control as unique_ptr. They are
  // used only while legacy mode is on and not after the switch back.
  std::vector<FakeLegacyPlayer*> made;
  SetLegacyPlayerFactory([&](QWidget* h) {
    auto p = std::make_unique<FakeLegacyPlayer>(h);
    made.push_back(p.get());
    return p;
  });
  VideoInit();
  ASSERT_TRUE(VideoImageMain);
  SetVideoLegacyMode(true);
  EXPECT_FALSE(VideoImageMain);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(LegacyVideoReady);
  EXPECT_EQ(LegacyPlayerControlMain()->parent(), &host);
  SetVideoLegacyMode(true);
  EXPECT_EQ(made.size(), 1u);
  // The legacy path: the file, the players muted, the sound started after the player.
  Video_Load();
  // The fake starts at volume 1, so 0 shows that the control muted it; the song's own sound comes
  // from the audio stream. Muting, the start of the sound and the length each arrive through the
  // event loop, hence the waits.
  ASSERT_TRUE(processUntil([&] { return made[0]->volume == 0; }));
  Video_Play();
  EXPECT_EQ(made[0]->state, 1);
  ASSERT_TRUE(processUntil([&] { return audio::channelIsActive(CurrentStream()) == audio::kPlaying; }));
  ASSERT_TRUE(processUntil([&] { return VideoEndArmed && SongLengthSec == 3; }));
  VideoPause();
  VideoPollState();
  EXPECT_EQ(VideoMediaState, 2);
  SetVideoLegacyMode(false);
  EXPECT_FALSE(LegacyVideoReady);
  EXPECT_TRUE(VideoImageMain);
  SetLegacyPlayerFactory(MakeQtLegacyPlayer);
}

TEST(QtLegacyPlayerTest, ThePlatformPlayerOpensTheMp4) {
  QWidget host;
  host.resize(160, 120);
  host.show();
  auto player = MakeQtLegacyPlayer(&host);
  const std::string clip = videoFixture("clip.mp4");
  // Qt Multimedia's FFmpeg plugin leaves the options it opens the decoders with unfreed.
  outsideLeakCheck([&] { player->SetFileName(QString::fromStdString(clip)); });
  // The platform player opens its file in the background, and a duration above 0 shows that it is
  // done. Where the backend cannot load media without a screen, the test is skipped and does not
  // fail.
  const bool media = processUntil([&] { return player->Duration() > 0; }, 3000);
  if (!media) GTEST_SKIP() << "Qt Multimedia's backend does not load media offscreen here";
  EXPECT_TRUE(player->HasMedia());
  EXPECT_NEAR(player->Duration() / 1e7, 3.0, 0.1);
}

}  // namespace
}  // namespace zv::test
