// A video's sound: ADTS framing of its AAC packets, the extraction through FFmpeg, and the soundtrack
// in the player slot (from the file or from memory), its key, its commands and its position; a video next
// song on the cue stream.
#include "media/media_layer.h"
#include "media/video/aac_extract.h"
#include "platform/audio/audio.h"
#include "playback/players/cue_player.h"
#include "playback/start/video_soundtrack.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "video_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zv::test {
namespace {

using namespace zv::media;

// WriteAdtsHeader appends to the vector, so an empty one yields the header alone and index 2 is
// the header's third byte. The length passed is the packet's without its header.
std::vector<std::uint8_t> header(int length, const AudioSpecificConfig& c) {
  std::vector<std::uint8_t> out;
  WriteAdtsHeader(out, length, c.objectType, c.freqIndex, c.channelConfig);
  return out;
}

TEST(AdtsTest, AnAacLcConfigAndAHundredBytePacketGiveTheKnownHeader) {
  // The fields are packed as five, four and four bits: 00010 0100 0010 reads as object type 2,
  // frequency index 4 and two channels.
  const std::uint8_t extradata[] = {0x12, 0x10};
  const AudioSpecificConfig c = ParseAudioSpecificConfig(extradata, 2);
  EXPECT_EQ(c.objectType, 2);
  EXPECT_EQ(c.freqIndex, 4);
  EXPECT_EQ(c.channelConfig, 2);
  // 0x50 0x80 carry profile 1 (object type 2 minus one), index 4 and two channels. The frame
  // length counts the 7 header bytes too: 0x0D * 8 + 3 = 107, the 3 being the top bits of 0x7F.
  EXPECT_EQ(header(100, c), (std::vector<std::uint8_t>{0xFF, 0xF1, 0x50, 0x80, 0x0D, 0x7F, 0xFC}));
}

TEST(AdtsTest, AudioSpecificConfigsAndTheirProfiles) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int objectType, freqIndex, channels;
    int profile;  // the two bits ADTS gets
  } cases[] = {
      {{0x12}, 2, 4, 2, 1},                // one byte: the defaults
      {{}, 2, 4, 2, 1},                    // none
      {{0x16, 0x90}, 2, 4, 2, 1},          // frequency index 13 keeps the default
      {{0x17, 0x10}, 2, 4, 2, 1},          // 14 too
      {{0x00, 0x10}, 0, 0, 2, 1},          // object type 0: profile 1
      {{0x2B, 0x8A}, 5, 7, 1, 1},          // HE-AAC (SBR) at 22,050 Hz core: written as AAC LC
      {{0x0A, 0x10}, 1, 4, 2, 0},          // AAC Main
  };
  for (const Case& c : cases) {
    // An empty row is passed as a null pointer with length 0, the way a track without extradata
    // looks.
    const AudioSpecificConfig a = ParseAudioSpecificConfig(c.bytes.empty() ? nullptr : c.bytes.data(), int(c.bytes.size()));
    EXPECT_EQ(a.objectType, c.objectType) << int(c.bytes.size());
    EXPECT_EQ(a.freqIndex, c.freqIndex);
    EXPECT_EQ(a.channelConfig, c.channels);
    // The profile is the top two bits of the third byte. Types 1 and 2 give 0 and 1; types 0 and 5
    // do not fit that rule and are written as 1.
    EXPECT_EQ(header(10, a)[2] >> 6, c.profile) << "object type " << a.objectType;
  }
  EXPECT_EQ(AacFreqIndex(48000), 3);
  EXPECT_EQ(AacFreqIndex(7350), 12);
  // 44000 is not a standard rate; it gets index 4, the one for 44,100 Hz.
  EXPECT_EQ(AacFreqIndex(44000), 4);
}

class VideoSoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With the manual device, sound advances as far as render() pulls it, so positions and tones
    // do not depend on the machine's speed.
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    SET_DEFAULT_OPTIONS();
    InstallMediaLayer();
    PlayerStreams = {};
    CurrentPlayerSlot = 0;
    CurrentSong = {};
    CurrentSong.tipo = mftVideo;
  }
  void TearDown() override {
    // The cue is stopped while the engine is still up, and the slots are emptied before freeAll
    // makes their handles stale.
    CueStop();
    PlayerStreams = {};
    audio::freeAll();
  }

  // Renders `seconds` of the device; the left channel.
  static std::vector<float> render(double seconds) {
    const auto frames = std::int64_t(seconds * 44100);
    std::vector<float> out(std::size_t(frames) * 2), left;
    audio::renderDevice(0, out.data(), frames);
    // The device gives interleaved stereo, so the left samples sit at even indexes: one second is
    // 88,200 floats and 44,100 left samples.
    for (std::size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    return left;
  }
  // Counts sign changes in both directions, two per period: 880 in one second give 440 Hz. The
  // vector must not be empty, since its length is the divisor.
  static double frequency(const std::vector<float>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(s.size()) / 44100.0);
  }
  static float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
  }
};

TEST_F(VideoSoundTest, TheMp4sExtractionDecodesToTheClipsLengthAndTone) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ExtractAacToStream(QString::fromStdString(videoFixture("clip.mp4")), bytes));
  ASSERT_GT(bytes.size(), 7u);
  EXPECT_EQ(bytes[0], 0xFF);
  // The stream's callbacks take ownership of their own copy, which has to last as long as the
  // stream reads from it.
  auto owned = std::make_unique<std::vector<std::uint8_t>>(bytes);
  const audio::Handle h = audio::streamCreateFileUser(StreamFileProcs(std::move(owned)), 0);
  ASSERT_NE(h, 0u);
  EXPECT_NEAR(audio::channelBytes2Seconds(h, audio::channelGetLength(h)), 3.0, 0.1);
  ASSERT_TRUE(audio::channelPlay(h, true));
  const auto s = render(1.0);
  // The first 4410 samples (0.1 s) are left out, so the start of decoding does not disturb the
  // count.
  EXPECT_NEAR(frequency(std::vector<float>(s.begin() + 4410, s.end())), 440, 5);
}

TEST_F(VideoSoundTest, TheEncodersPrimingIsSkippedFromTheStartAndAfterASeek) {
  const QString file = QString::fromStdString(videoFixture("onset.mp4"));  // the tone from 0.5 s
  std::vector<std::uint8_t> bytes;
  // Starts at a value no skip can have, so the 1024 below must come from the call.
  int skip = -1;
  ASSERT_TRUE(ExtractAacToStream(file, bytes, &skip));
  EXPECT_EQ(skip, 1024);
  struct Case {
    double from, onset;
  } cases[] = {{0.0, 0.5}, {0.4, 0.1}, {0.0, 0.5}};
  // A seek moves the onset closer: from 0.4 s the tone at 0.5 s comes after 0.1 s. The last row
  // repeats the first to show that a new load forgets the earlier seek.
  for (const Case& c : cases) {
    ASSERT_TRUE(Load_Audio_BASS(file, true));
    // Positions are in units of 100 ns, so 0.4 s is 4,000,000.
    SetVideoAudioPosition(std::int64_t(c.from * 10000000));
    VideoAudioCommand(0);
    const auto s = render(1.0);
    const auto first = std::find_if(s.begin(), s.end(), [](float v) { return std::fabs(v) > 0.02f; });
    // 1024 samples last about 23 ms at 44,100 Hz, far beyond the 3 ms allowed, so unskipped
    // priming fails here. Without a tone `first` is the end, which reads as 1.0 s and fails too.
    EXPECT_NEAR(double(first - s.begin()) / 44100.0, c.onset, 0.003) << "from " << c.from;
  }
}

TEST_F(VideoSoundTest, SoundOtherThanAacIsRefusedWithTheDestinationUntouched) {
  for (const char* name : {"clip.avi", "picture.mp4", "text.mp4"}) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(ExtractAacToStream(QString::fromStdString(videoFixture(name)), bytes)) << name;
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3})) << name;
  }
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(ExtractAacToStream(QStringLiteral("/nonexistent/clip.mp4"), bytes));
}

TEST_F(VideoSoundTest, TheEngineRefusesVideoContainersSoTheSoundComesFromMemory) {
  for (const char* name : {"clip.mp4", "clip.3gp", "clip.avi"}) {
    EXPECT_EQ(audio::streamCreateFile(videoFixture(name), audio::kStreamDecode), 0u) << name;
    // The error code tells a refused format from a file that could not be opened, which would also
    // give handle 0.
    EXPECT_EQ(audio::errorCode(), audio::kErrFileForm) << name;
  }
}

TEST_F(VideoSoundTest, AnMp4VideoPlaysItsSoundFromMemoryAndTakesAKey) {
  ASSERT_TRUE(Load_Audio_BASS(QString::fromStdString(videoFixture("clip.mp4")), true));
  ASSERT_NE(CurrentStream(), 0u);
  SetKeyShift(3);
  VideoAudioCommand(0);
  render(0.5);  // past the tempo stage's start
  // Three semitones up from 440 Hz is 440 * 2^(3/12) = 523.25 Hz.
  EXPECT_NEAR(frequency(render(1.0)), 523.25, 8);
}

TEST_F(VideoSoundTest, CommandsAndPosition) {
  ASSERT_TRUE(Load_Audio_BASS(QString::fromStdString(videoFixture("front.mp4")), true));
  SetVideoAudioPosition(25000000);
  // The handle is kept because CurrentStream() turns 0 after command 3. Command 0 plays, 1 pauses
  // and 3 lets the stream go.
  const audio::Handle h = CurrentStream();
  EXPECT_NEAR(audio::channelBytes2Seconds(h, audio::channelGetPosition(h)), 2.5, 0.01);
  VideoAudioCommand(0);
  EXPECT_GT(peak(render(0.3)), 0.05f);
  VideoAudioCommand(1);
  EXPECT_EQ(audio::channelIsActive(h), audio::kPaused);
  VideoAudioCommand(3);
  EXPECT_EQ(CurrentStream(), 0u);
  VideoAudioCommand(0);  // the handle is gone: nothing plays
  EXPECT_EQ(peak(render(0.3)), 0.0f);
  // An unknown command only has to return; nothing is checked after it.
  VideoAudioCommand(7);
}

TEST_F(VideoSoundTest, AVideoWithoutAacPlaysSilentAndAFileWithoutSoundGivesNoStream) {
  for (const char* name : {"clip.avi", "picture.mp4", "text.mp4"}) {
    EXPECT_FALSE(Load_Audio_BASS(QString::fromStdString(videoFixture(name)), true)) << name;
    EXPECT_EQ(CurrentStream(), 0u) << name;
  }
}

TEST_F(VideoSoundTest, AVideoNextSongPlaysItsSoundOnTheCueStream) {
  NextSong = {};
  NextSong.tipo = mftVideo;
  NextSong.filename = QString::fromStdString(videoFixture("clip.mp4"));
  NextSong.OvTone = 3;
  CueStart(1200);
  ASSERT_NE(CueStream, 0u);
  EXPECT_EQ(CurrentStream(), 0u) << "the player slots are not the cue's";
  EXPECT_NEAR(StreamPositionSec(CueStream), 1.2, 0.01);
  EXPECT_EQ(audio::channelIsActive(CueStream), audio::kPlaying);
  render(0.5);  // past the tempo stage's start
  EXPECT_NEAR(frequency(render(1.0)), 523.25, 8) << "the key override on the cue stream";
  const QString point = CueMarkPoint(false);
  // CueMarkPoint stores the cue's position in ResumePositionMs and returns the same time as text.
  // The 1.5 s rendered since the start at 1200 ms have moved it on.
  EXPECT_GT(ResumePositionMs, 1200);
  EXPECT_EQ(point, CueTimeText(ResumePositionMs));
  CueStop();
  EXPECT_EQ(CueStream, 0u);

  // A video whose sound is not AAC, or which has none: nothing to listen to.
  for (const char* name : {"clip.avi", "picture.mp4", "text.mp4"}) {
    // Only the file name changes; the type and the key override stay from above.
    NextSong.filename = QString::fromStdString(videoFixture(name));
    CueStart(0);
    EXPECT_EQ(CueStream, 0u) << name;
    EXPECT_EQ(CueMarkPoint(false), kNoCueText) << name;
  }
  // SetUp resets neither of these globals, so the test leaves them empty for the next one.
  NextSong = {};
  ResumePositionMs = 0;
}

}  // namespace
}  // namespace zv::test
