// Where the sound of an audio file begins: found on its 16-bit decode, given in bytes of the playing stream.
#include "playback/start/audio_start.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

class AudioStart : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual)); }
  void TearDown() override { audio::freeAll(); }
  // Silent 16-bit samples with one loud sample at each of `loud` (interleaved sample indexes).
  QString wav(const std::string& name, std::size_t samples, std::vector<std::size_t> loud, int rate, int channels) {
    std::vector<std::int16_t> s(samples, 150);  // below the threshold: still silence
    for (std::size_t i : loud) s[i] = -3000;
    test::writeWav16(dir.file(name), s, rate, channels);
    return QString::fromStdString(dir.file(name));
  }
  test::TempDir dir;
};

TEST_F(AudioStart, OffsetsOnTheDecodeAndBytesOfThePlayingStream) {
  const struct {
    const char* name;
    std::size_t samples;
    std::vector<std::size_t> loud;
    int rate, channels;
    std::int64_t offset;    // bytes of the 16-bit decode, one sample before the sound
    std::int64_t playing;   // bytes of the engine's format (8 a frame at 44.1 kHz)
  } cases[] = {
      {"mono.wav", 30000, {5000}, 44100, 1, 9998, (9998 - 200) / 2 * 8},
      // 13,798 bytes of 22.05 kHz stereo are 3,449.5 frames: 6,899 frames at 44.1 kHz.
      {"stereo.wav", 30000, {7000}, 22050, 2, 13998, 6899 * 8},
      {"silent.wav", 30000, {}, 44100, 1, 60000, (60000 - 200) / 2 * 8},
      {"early.wav", 30000, {40}, 44100, 1, 78, 0},
      // The first sample of each 20,000-byte block is not looked at.
      {"blockstart.wav", 30000, {10000, 10100}, 44100, 1, 20198, (20198 - 200) / 2 * 8},
  };
  for (const auto& c : cases) {
    const QString file = wav(c.name, c.samples, c.loud, c.rate, c.channels);
    std::int64_t pos = -1;
    EXPECT_TRUE(FindAudioStart(file, kAudioStartThreshold, pos)) << c.name;
    EXPECT_EQ(pos, c.offset) << c.name;
    EXPECT_EQ(AudioStartBytes(file), c.playing) << c.name;
    const audio::Handle playing = audio::streamCreateFile(file.toStdString(), audio::kStreamDecode);
    EXPECT_EQ(AudioStartBytes(file, playing), c.playing) << c.name;
    audio::streamFree(playing);
  }
}

TEST_F(AudioStart, UndecodableFileLeavesThePositionAlone) {
  test::writeBytes(dir.file("text.wav"), std::vector<std::uint8_t>(5000, 'x'));
  for (const std::string name : {"text.wav", "missing.mp3"}) {
    std::int64_t pos = 1234;
    EXPECT_FALSE(FindAudioStart(QString::fromStdString(dir.file(name)), 200, pos));
    EXPECT_EQ(pos, 1234);
    EXPECT_EQ(AudioStartBytes(QString::fromStdString(dir.file(name))), 0);
  }
}

TEST_F(AudioStart, Mp3StartsWhereItsSoundBegins) {
  if (!test::haveTool("lame")) GTEST_SKIP() << "lame is missing";
  // One second of silence, then a tone, at 22.05 kHz mono: a format other than the player's.
  std::vector<std::int16_t> s(22050, 0);
  const auto tone = test::sine16(440, 0.5, 22050, 22050, 1);
  s.insert(s.end(), tone.begin(), tone.end());
  test::writeWav16(dir.file("src.wav"), s, 22050, 1);
  ASSERT_TRUE(test::runTool("lame --quiet -b 64 '" + dir.file("src.wav") + "' '" + dir.file("song.mp3") + "'"));
  const double seconds = double(AudioStartBytes(QString::fromStdString(dir.file("song.mp3")))) / 8 / 44100;
  EXPECT_NEAR(seconds, 1.0, 0.03);
}

}  // namespace
}  // namespace zv
