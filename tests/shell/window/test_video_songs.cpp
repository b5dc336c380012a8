// Video songs through the real program: the MP4's pictures in the main window's video place with its
// sound, pause, resume and seek, and at the end the next song; a sound-only MP4 ends by its sound into the next song;
// a text file named .mp4 is refused and the program goes on.
#include "video_songs_fixture.h"

#include "media/video/ff_engine.h"
#include "media/video/video_control.h"
#include "media/video/video_image.h"
#include "playback/services/media_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/transport/transport.h"
#include "../../playback/log_capture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace zv::test {
namespace {

TEST_F(VideoSongsTest, AnMp4ShowsItsPicturesWithItsSoundAndEndsIntoTheNextSong) {
  play(videoFixture("clip.mp4"));
  ASSERT_EQ(CurrentSong.tipo, mftVideo);
  ASSERT_TRUE(media::VideoImageMain);
  EXPECT_EQ(media::VideoImageMain->parent(), wMainW->RectangleVideo);
  EXPECT_FALSE(wMainW->RectangleVideo->isHidden());
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  // A picture arrives; its grey level tells its time.
  ASSERT_TRUE(runUntil([] { return media::FFGetPosition() > 1.0 && !media::VideoImageMain->Bitmap().isNull(); }));
  QCoreApplication::processEvents();
  media::OnDrawTimer();
  const QImage& shown = media::VideoImageMain->Bitmap();
  const int frame = frameOfGrey(shown.pixelColor(shown.width() / 2, shown.height() / 2).red());
  EXPECT_NEAR(frame, media::FFGetPosition() * 25, 3);

  Media().VideoPause();
  EXPECT_EQ(media::FFGetState(), media::psPaused);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPaused);
  Media().VideoPlay();
  EXPECT_EQ(media::FFGetState(), media::psPlaying);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  Media().VideoSeek(10000000);  // 1 s: the picture 150 ms ahead of the sound
  EXPECT_NEAR(media::FFGetPosition(), 1.15, 1e-9);
  const double sound = audio::channelBytes2Seconds(CurrentStream(), audio::channelGetPosition(CurrentStream()));
  EXPECT_NEAR(sound, 1.0, 0.01);

  ASSERT_TRUE(runUntil([&] { return nextSongPlays(); }, 10000));
}

TEST_F(VideoSongsTest, ASoundOnlyMp4PlaysAndItsSoundEndsIntoTheNextSong) {
  play(videoFixture("sound.mp4"));
  ASSERT_EQ(CurrentSong.tipo, mftVideo);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  EXPECT_FALSE(VideoPicturePlays);
  EXPECT_EQ(SongLengthSec, 3);
  // The soundtrack's end sync ends it like an audio song, into the list's next song.
  ASSERT_TRUE(runUntil([&] { return nextSongPlays(); }, 10000));
}

TEST_F(VideoSongsTest, ATextFileNamedMp4IsNotValidAndTheProgramGoesOn) {
  LogCapture log;
  play(videoFixture("text.mp4"));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(log.lines().join('\n').contains("File not valid!"));
  EXPECT_EQ(CurrentStream(), 0u);
  // The user is told, and the play button shows that nothing plays, also after a click on it.
  EXPECT_TRUE(wMainW->PanelWarning->isVisible());
  EXPECT_EQ(wMainW->LabelWarning->text(), "File not valid!");
  EXPECT_EQ(wMainW->ButtonPlay->text(), "Play");
  QTest::mouseClick(wMainW->ButtonPlay, Qt::LeftButton);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(wMainW->ButtonPlay->text(), "Play");
  play(next);
  EXPECT_TRUE(nextSongPlays());
}

TEST_F(VideoSongsTest, AClipOfTwoPicturesShowsTheLastOfThem) {
  // The video place shows at the tick after the start: the pictures of "two.mp4" are due at once, while
  // the place is still hidden; those of "late-two.mp4" come after it shows.
  for (const char* clip : {"two.mp4", "late-two.mp4"}) {
    SCOPED_TRACE(clip);
    play(videoFixture(clip));
    ASSERT_EQ(CurrentSong.tipo, mftVideo);
    bool lastShown = false;
    ASSERT_TRUE(runUntil([&] {
      const QImage& b = media::VideoImageMain->Bitmap();
      if (!b.isNull() && frameOfGrey(b.pixelColor(b.width() / 2, b.height() / 2).red()) == 1) lastShown = true;
      return lastShown && nextSongPlays();
    }));
  }
}

TEST_F(VideoSongsTest, ASoundLongerThanThePicturePlaysToItsEndBeforeTheNextSong) {
  const QString video = QString::fromStdString(videoFixture("longer-sound.mp4"));
  play(video.toStdString());
  double heard = 0;  // the video's sound, as far as it played
  ASSERT_TRUE(runUntil([&] {
    if (CurrentSong.filename == video && CurrentStream())
      heard = audio::channelBytes2Seconds(CurrentStream(), audio::channelGetPosition(CurrentStream()));
    return nextSongPlays();
  }, 10000));
  EXPECT_GT(heard, 2.4);
}

TEST_F(VideoSongsTest, TheSoundOfAnMp4StartsAsItsFileSays) {
  // The same tone half a second in, once as the video's sound and once as an audio song. The audio song
  // plays from its file's start: the fast audio start would skip its leading silence to the tone.
  FAST_AUDIO = false;
  const std::string wav = dir.file("onset.wav");
  ASSERT_TRUE(runTool("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                      "\"sine=frequency=440:sample_rate=44100:duration=2.5,adelay=500:all=1\" -ac 2 '" + wav + "'"));
  PLAYNEXT_MODE = TPlayNextMode(0);  // no mix: the song before is silent at once
  std::vector<float> out(44100 * 2);
  auto onset = [&](const std::string& file) {
    START_SONG(0, QString::fromStdString(file), false, false, false);
    audio::renderDevice(0, out.data(), 44100);
    double at = -1;
    for (std::size_t i = 0; i < out.size() && at < 0; i += 2)
      if (std::abs(out[i]) > 0.02f) at = double(i / 2) / 44100.0;
    stop();
    audio::renderDevice(0, out.data(), 44100);
    return at;
  };
  const double audioSong = onset(wav);
  const double videoSong = onset(videoFixture("onset.mp4"));
  ASSERT_GT(audioSong, 0.4);
  EXPECT_NEAR(videoSong, audioSong, 0.005);
}

}  // namespace
}  // namespace zv::test
