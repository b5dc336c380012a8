// Transport of the current song: routing sides, jumps, key and tempo, fades into the next song.
#include "../player_fixture.h"
#include "playback/start/song_start.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"

namespace zv {
namespace {

using test::PlayerTest;

struct Sides {
  float left = 0, right = 0;
};
// Takes the peak of each side from interleaved samples: {0.2, -0.5, -0.3, 0.1} gives left 0.3 and
// right 0.5. The bound i + 1 skips an odd last sample, and an empty block gives 0 for both.
Sides sides(const std::vector<float>& v) {
  Sides s;
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
    s.left = std::max(s.left, std::fabs(v[i]));
    s.right = std::max(s.right, std::fabs(v[i + 1]));
  }
  return s;
}

// The stream is looked up on each call, so after a song change this reads the new song's position.
double positionSeconds() { return audio::channelBytes2Seconds(CurrentStream(), audio::channelGetPosition(CurrentStream())); }

class TransportTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    CreateAudioRouting(false);
    ID_AUDIODEVICE = 0;
  }
  // Takes things down in the reverse order of SetUp, with the routing handled while the player
  // fixture still stands.
  void TearDown() override {
    CreateAudioRouting(true);
    PlayerTest::TearDown();
  }
};

TEST_F(TransportTest, SplitModesPutSongAndClickOnOppositeSides) {
  const QString song = QString::fromStdString(wavSong("song.wav", 3.0));
  for (int mode : {1, 2}) {
    METROAUDIO_MODE = mode;
    PlaySongAt(0, song);
    // The click: a stream in the metronome's place, sounding on its own.
    PlayerStreams[2] = audio::streamCreateFile(wavSong("click.wav", 3.0, 1000.0), 0);
    // The click stream was opened after the song started, so the routing has to be applied again
    // to reach it.
    AudioRouting->ApplyMasterAudioRouting();
    // The two streams are rendered one at a time. Otherwise the song would sound on the side where
    // the click is expected to be exactly 0.
    audio::channelPause(CurrentStream());
    audio::channelPlay(PlayerStreams[2], false);
    const Sides click = sides(render(4410));
    audio::channelStop(PlayerStreams[2]);
    audio::channelPlay(CurrentStream(), false);
    const Sides music = sides(render(4410));
    if (mode == 1) {
      EXPECT_GT(music.left, 0.1f);
      EXPECT_EQ(music.right, 0.0f);
      EXPECT_EQ(click.left, 0.0f);
      EXPECT_GT(click.right, 0.1f);
    } else {
      EXPECT_EQ(music.left, 0.0f);
      EXPECT_GT(music.right, 0.1f);
      EXPECT_GT(click.left, 0.1f);
      EXPECT_EQ(click.right, 0.0f);
    }
    audio::streamFree(PlayerStreams[2]);
    // The freed handle must not stay in the global, where the next round or the teardown would
    // find it.
    PlayerStreams[2] = 0;
    audio::channelStop(CurrentStream());  // so the next round hears only its own song
  }
}

TEST_F(TransportTest, SeeksLandWithinOneBlock) {
  PlaySongAt(0, QString::fromStdString(wavSong("song.wav", 20.0)));
  render(44100 * 4);
  // Second 4 minus 10 would be -6, so the jump is held at the start of the song.
  SeekBySeconds(-10);  // from second 4: lands on 0
  EXPECT_NEAR(positionSeconds(), 0.0, 0.02);
  // Half of the 20 second song is second 10, and the relative jump after it adds 5 to make 15.
  SeekToPercent(false, 50);
  EXPECT_NEAR(positionSeconds(), 10.0, 0.02);
  SeekBySeconds(5);
  EXPECT_NEAR(positionSeconds(), 15.0, 0.02);
  SeekToMs(2500, false);
  EXPECT_NEAR(positionSeconds(), 2.5, 0.02);
}

TEST_F(TransportTest, KeyAndTempoChangesKeepThePosition) {
  PlaySongAt(0, QString::fromStdString(wavSong("song.wav", 10.0)));
  render(44100 * 2);
  const double before = positionSeconds();
  SetKeyShift(3);
  SetTempoFactor(1.1);
  float tempo = 0, pitch = 0;
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::Tempo, tempo);
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::TempoPitch, pitch);
  // The stream takes tempo as a change in percent, so the factor 1.1 becomes 10. The pitch takes
  // the key shift as it is.
  EXPECT_NEAR(tempo, 10.0f, 1e-4);
  EXPECT_FLOAT_EQ(pitch, 3.0f);
  EXPECT_NEAR(positionSeconds(), before, 0.15);
  SeekBySeconds(2);  // the factor in force before the skip is in force after it
  EXPECT_DOUBLE_EQ(TempoFactor, 1.1);
}

TEST_F(TransportTest, SongVolumeFollowsTheMainVolume) {
  MAIN_VOLUME = 80;
  PlaySongAt(0, QString::fromStdString(wavSong("song.wav", 2.0)));
  SetSongVolume(50);
  float v = 0;
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::Volume, v);
  // Main volume 80 and song volume 50 multiply to 0.8 * 0.5 = 0.4 on the stream, while SongVolume
  // keeps the plain 50.
  EXPECT_NEAR(v, 0.4f, 1e-6);
  EXPECT_EQ(SongVolume, 50);
}

TEST_F(TransportTest, MixModeStartsTheNextSongAtOnceWhileTheOldOneFades) {
  PLAYNEXT_MODE = pnMix2;  // fade in 100 ms, out 3000 ms
  PlaySongAt(0, QString::fromStdString(wavSong("a.wav", 10.0)));
  // The handle is kept because CurrentStream() already means the next song once FadeOutAndNext
  // returns.
  const audio::Handle old = CurrentStream();
  // No song list is installed by this test, so the next song is filled in by hand.
  NextSong.filename = QString::fromStdString(wavSong("b.wav", 10.0, 660.0));
  NextSong.tipo = mftAudio;
  FadeOutAndNext();
  EXPECT_NE(CurrentStream(), old);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  EXPECT_EQ(audio::channelIsActive(old), audio::kPlaying);
  EXPECT_TRUE(audio::channelIsSliding(old, audio::Attrib::Volume));
  // 200 ms, which is past the 100 ms fade in.
  render(44100 / 5);
  float vNew = 0;
  audio::channelGetAttribute(CurrentStream(), audio::Attrib::Volume, vNew);
  EXPECT_NEAR(vNew, MAIN_VOLUME / 100.0f, 1e-4);  // full after its 100 ms fade in
  // 3.2 seconds have now been rendered since the fade began, past its 3000 ms.
  render(44100 * 3);
  // Starts at 1 so that a read that sets nothing can't pass for a finished fade.
  float vOld = 1;
  audio::channelGetAttribute(old, audio::Attrib::Volume, vOld);
  EXPECT_EQ(vOld, 0.0f);
  // The next song is already playing, so a request here would make the main tick start a song
  // again.
  EXPECT_FALSE(PlayNextRequested);
}

TEST_F(TransportTest, FadeOutModeRequestsTheNextSongAtTheEndOfTheFade) {
  PLAYNEXT_MODE = pnFadeOut;
  PlaySongAt(0, QString::fromStdString(wavSong("a.wav", 10.0)));
  const audio::Handle old = CurrentStream();
  NextSong.filename = QString::fromStdString(wavSong("b.wav", 10.0, 660.0));
  NextSong.tipo = mftAudio;
  FadeOutAndNext();
  EXPECT_EQ(CurrentStream(), old);  // nothing starts before the fade ends
  EXPECT_TRUE(FadeRunning);
  // The fade is still running after 2 seconds and is over after 4, so the request has to come
  // between the two checks.
  render(44100 * 2);
  EXPECT_FALSE(PlayNextRequested);
  render(44100 * 2);
  EXPECT_TRUE(PlayNextRequested);
  EXPECT_FALSE(FadeRunning);
  // The end of the fade has to move NextSong into CurrentSong, because the start below passes an
  // empty name and so plays whatever CurrentSong holds.
  EXPECT_EQ(CurrentSong.filename, NextSong.filename);
  // The main tick's part: it consumes the request and starts CurrentSong.
  PlayNextRequested = false;
  PlaySongAt(1, QString());
  EXPECT_NE(CurrentStream(), old);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
}

TEST_F(TransportTest, FadeIntoStopStopsTheSong) {
  PLAYNEXT_MODE = pnMix1;
  // With a stop coming next, even a mix mode has no song to bring in: the fade runs out, the
  // stream stops and no request is made.
  NextSongIsStop = true;
  PlaySongAt(0, QString::fromStdString(wavSong("a.wav", 10.0)));
  FadeOutAndNext();
  EXPECT_TRUE(FadeStopMode);
  render(44100 * 4);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kStopped);
  EXPECT_TRUE(PlaybackEnded);
  EXPECT_FALSE(PlayNextRequested);
}

TEST_F(TransportTest, PlayPauseTogglesAndRestartsAStoppedSong) {
  PlaySongAt(0, QString::fromStdString(wavSong("a.wav", 5.0)));
  // The call returns the state after the toggle, not the one before it.
  EXPECT_EQ(PlayPauseSong(), audio::kPaused);
  EXPECT_EQ(PlayPauseSong(), audio::kPlaying);
  stop();
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kStopped);
  // The same call also brings back a song that was stopped and not just paused.
  EXPECT_EQ(PlayPauseSong(), audio::kPlaying);
}

}  // namespace
}  // namespace zv
