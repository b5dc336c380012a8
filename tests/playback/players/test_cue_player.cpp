// The cue player: its time texts, the point's steps, skips and marks, the kinds it opens, its key
// override and its output.
#include "playback/players/cue_player.h"

#include "../player_fixture.h"
#include "platform/audio/midi_events.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"

namespace zv::test {
namespace {

// Opens three manual devices, so that the cue can be sent to another device than the main output
// and sound advances only when a test renders it.
class CueTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    for (int d : {1, 2, 3}) ASSERT_TRUE(audio::init(d, audio::kSampleRate, audio::kDeviceManual));
    ID_AUDIODEVICE = 1;
    CreateAudioRouting(false);
    // The cue point and the next song are globals, so they are cleared before and after each test.
    ResumePositionMs = 0;
    NextSong = MEDIA_FILE{};
  }
  void TearDown() override {
    // The cue is stopped while its devices and routing still exist; the base class is taken down
    // last.
    CueStop();
    CreateAudioRouting(true);
    NextSong = MEDIA_FILE{};
    ResumePositionMs = 0;
    PlayerTest::TearDown();
  }
  void nextAudio(double seconds = 10.0) {
    NextSong.tipo = mftAudio;
    NextSong.filename = QString::fromStdString(wavSong("cue.wav", seconds));
  }
  static double lengthSec() { return audio::channelBytes2Seconds(CueStream, audio::channelGetLength(CueStream)); }
  // Moves the cue stream directly, without the cue player's own functions. Positions are in bytes,
  // so the seconds are converted first.
  static void at(double seconds) {
    audio::channelSetPosition(CueStream, audio::channelSeconds2Bytes(CueStream, seconds), audio::kPosByte | audio::kPosScan);
  }
};

TEST_F(CueTest, TimeTexts) {
  // The parts are minutes, seconds and three digits of milliseconds: 61234 ms is 1 minute, 1
  // second and 234 ms.
  EXPECT_EQ(CueTimeText(61234), "01:01:234");
  EXPECT_EQ(CueTimeText(5), "00:00:005");
  EXPECT_EQ(CueTimeText(0), "00:00:000");
  EXPECT_EQ(CueTimeText(600000), "10:00:000");
}

TEST_F(CueTest, StepPointSnapsToTheGridAndMovesOneStep) {
  nextAudio(3.0);
  CueStart(0);
  ASSERT_NE(CueStream, 0u);
  // Cut to whole milliseconds, the unit of the cue point, so that it can be compared exactly with
  // the point held at the end.
  const int length = int(std::trunc(lengthSec() * 1000));
  // A point off the grid goes to the next multiple of the step in its direction: 1030 goes up to
  // 1050 or down to 1000. A point on the grid moves a whole step, 1000 to 950. The result is held
  // between 0 and the length, and 0 means no cue. A null text stands for the text of the length.
  struct Case {
    int point, step, expected;
    const char* text;
  } cases[] = {
      {1030, 50, 1050, "00:01:050"}, {1030, -50, 1000, "00:01:000"}, {1000, -50, 950, "00:00:950"},
      {40, -50, 0, "NO CUE"},        {length - 10, 50, length, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    ResumePositionMs = c.point;
    const QString text = CueStepPoint(c.step);
    EXPECT_EQ(ResumePositionMs, c.expected);
    EXPECT_EQ(text, c.text ? QString(c.text) : CueTimeText(length));
  }
  CueStop();
  ResumePositionMs = 1030;
  EXPECT_EQ(CueStepPoint(50), "NO CUE");
  EXPECT_EQ(ResumePositionMs, 0) << "without a cue stream the point is cleared";
}

TEST_F(CueTest, SkipStaysInsideTheStream) {
  nextAudio(10.0);
  CueStart(0);
  ASSERT_NE(CueStream, 0u);
  // Two seconds before the end, a skip of 3 would pass it; the position is held 0.1 seconds short,
  // so the stream still has something to play.
  at(lengthSec() - 2.0);
  CueSkip(+3);
  EXPECT_NEAR(StreamPositionSec(CueStream), lengthSec() - 0.1, 0.01);
  at(1.0);
  CueSkip(-3);
  EXPECT_NEAR(StreamPositionSec(CueStream), 0.0, 0.01);
}

TEST_F(CueTest, MarkPointTogglePauseAndGotoPoint) {
  EXPECT_EQ(CueTogglePause(), audio::kStopped) << "no next song: nothing to start";
  EXPECT_EQ(CueStream, 0u);
  nextAudio(5.0);
  // The first toggle opens the next song and plays it; the later ones pause and continue the same
  // stream.
  EXPECT_EQ(CueTogglePause(), audio::kPlaying);
  ASSERT_NE(CueStream, 0u);
  render(44100);
  EXPECT_EQ(CueTogglePause(), audio::kPaused);
  at(1.5);
  // A value that neither a mark nor a clear could leave, so the checks show that the mark wrote
  // the point. The stream is paused, so its position cannot move between the mark and the
  // comparison.
  ResumePositionMs = 7;
  const QString text = CueMarkPoint(false);
  EXPECT_EQ(ResumePositionMs, CuePositionMs());
  EXPECT_NEAR(ResumePositionMs, 1500, 5);
  EXPECT_EQ(text, CueTimeText(ResumePositionMs));
  EXPECT_EQ(CueMarkPoint(true), "NO CUE");
  EXPECT_EQ(ResumePositionMs, 0);

  ResumePositionMs = 2500;
  // Called while the stream is paused, so it has to move to the point and also start playing.
  CueGotoPoint();
  EXPECT_EQ(audio::channelIsActive(CueStream), audio::kPlaying);
  EXPECT_NEAR(StreamPositionSec(CueStream), 2.5, 0.01);
  EXPECT_EQ(CueTogglePause(), audio::kPaused);
  EXPECT_EQ(CueTogglePause(), audio::kPlaying);

  audio::channelStop(CueStream);
  // A point is set before marking on the stopped stream, to show that the mark clears it and does
  // not just leave it alone.
  ResumePositionMs = 900;
  EXPECT_EQ(CueMarkPoint(false), "NO CUE") << "a stopped stream";
  EXPECT_EQ(ResumePositionMs, 0);
}

TEST_F(CueTest, KindsWithoutSoundOpenNoStream) {
  // Every kind gets the same playable file, so only the kind can be the reason that no stream
  // opens.
  const std::string file = wavSong("x.wav", 1.0);
  for (TMediaFileType kind : {mftPdf, mftTxt, mftImg, mftYTB, mftYTBS, mftYTBC, mftZMT, mftnone}) {
    SCOPED_TRACE(int(kind));
    NextSong.tipo = kind;
    NextSong.filename = QString::fromStdString(file);
    CueStart(0);
    EXPECT_EQ(CueStream, 0u);
    EXPECT_EQ(CueMarkPoint(false), "NO CUE");
  }
  // A kind with sound but no file must end the same way, with the handle at 0.
  NextSong.tipo = mftAudio;
  NextSong.filename = QString::fromStdString(dir.file("missing.mp3"));
  CueStart(0);
  EXPECT_EQ(CueStream, 0u);
  CueSkip(3);  // nothing to move: no crash
  CueGotoPoint();
}

TEST_F(CueTest, KeyOverrideOutputStartPointAndStop) {
  CUE_OUT = 2;
  AudioRouting->SetRouting(1, {3, 0});  // output 2: device 3
  nextAudio(4.0);
  NextSong.OvTone = 255;
  CueStart(1200);
  ASSERT_NE(CueStream, 0u);
  EXPECT_EQ(audio::channelGetDevice(CueStream), 3);
  EXPECT_NEAR(StreamPositionSec(CueStream), 1.2, 0.01);
  // Starts at a value no case expects, so a read that left it unchanged would fail the check.
  float pitch = 99.0f;
  ASSERT_TRUE(audio::channelGetAttribute(CueStream, audio::Attrib::TempoPitch, pitch));
  EXPECT_FLOAT_EQ(pitch, 0.0f) << "255: no override";
  NextSong.OvTone = 2;
  // The override is read when the cue starts, so the changed tone needs a new start to be heard.
  CueStart(0);
  ASSERT_TRUE(audio::channelGetAttribute(CueStream, audio::Attrib::TempoPitch, pitch));
  EXPECT_FLOAT_EQ(pitch, 2.0f);
  stop();
  EXPECT_EQ(audio::channelIsActive(CueStream), audio::kStopped);

  NextSong.tipo = mftMidi;
  NextSong.filename = QString::fromStdString(simpleMidi());
  NextSong.OvTone = 2;
  CueStart(0);
  ASSERT_NE(CueStream, 0u);
  // A MIDI song is transposed by an event whose neutral value is 100, so two semitones up is 102.
  EXPECT_EQ(audio::midiStreamGetEvent(CueStream, 0, audio::kMidiEventTranspose), 102);
  NextSong.OvTone = 255;
  CueStart(0);
  EXPECT_NE(audio::midiStreamGetEvent(CueStream, 0, audio::kMidiEventTranspose), 102) << "untouched";
  EXPECT_EQ(audio::channelGetDevice(CueStream), 3);
}

}  // namespace
}  // namespace zv::test
