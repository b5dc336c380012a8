// The mixer strips of a multitrack package and the listing of its track files.
#include "playback/files/file_masks.h"
#include "playback/players/multitrack_mixer.h"
#include "playback/state/player_state.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks the mixer's global arrays of sixteen strips and the mask-based listing of a folder. Reset
// overwrites the strips with their defaults, a bit mask is spread over key-lock flags, and a
// strip's pan value is sent to the stream that plays it. The arrays and stream handles are
// process-wide, so the pan case puts back what it changed before it ends.
TEST(MultitrackMixer, ResetClearsEveryStrip) {
  for (std::size_t i = 0; i < 16; ++i) {
    TrackNames[i] = "n";
    TrackFiles[i] = "f";
    ChannelVolume[i] = 7;
    ChannelPan[i] = 1;
    ChannelPanLock[i] = 1;
    ChannelOutput[i] = 3;
    TrackKeyLock[i] = 1;
  }
  ResetMultitrackMixer();
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_TRUE(TrackNames[i].isEmpty() && TrackFiles[i].isEmpty()) << i;
    EXPECT_EQ(ChannelVolume[i], 100);
    EXPECT_EQ(ChannelPan[i], 64);
    EXPECT_EQ(ChannelPanLock[i] + ChannelOutput[i] + TrackKeyLock[i], 0);
  }
}

// With the last argument true, bit i lands in flags[i]; with false it lands in flags[i + 1] and
// flags[0] is left alone. The filler 7 tells an untouched entry from a written 0 or 1.
TEST(MultitrackMixer, MaskBitsToKeyLocks) {
  std::array<std::uint8_t, 16> flags{};
  flags.fill(7);
  MaskToTrackKeyLocks(0b1000'0000'0000'0101, flags, 15, true);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[15], 1);

  flags.fill(7);
  MaskToTrackKeyLocks(0b1000'0000'0000'0101, flags, 15, false);  // shifted by one; bit 15 has no place
  EXPECT_EQ(flags[0], 7);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[3], 1);
  EXPECT_EQ(flags[15], 0);

  flags.fill(7);
  MaskToTrackKeyLocks(-1, flags, 3, true);  // only bits 3..0 are read
  EXPECT_EQ(flags[3], 1);
  EXPECT_EQ(flags[4], 7);
}

// Track 0 pans the current slot's player stream, track n the stream TrackStreams[n - 1]. The value
// maps as (pan - 64) / 64, so 0 gives -1 and 96 gives 0.5.
TEST(MultitrackMixer, TrackPanGoesToItsOwnStream) {
  ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
  test::TempDir dir;
  test::writeWav16(dir.file("a.wav"), test::sine16(440, 0.5, 441, 44100, 2), 44100, 2);
  PlayerStreams[0] = audio::streamCreateFile(dir.file("a.wav"), 0);
  TrackStreams[2] = audio::streamCreateFile(dir.file("a.wav"), 0);
  CurrentPlayerSlot = 0;
  ChannelPan[0] = 0;
  ChannelPan[3] = 96;
  SetTrackPan(0);
  SetTrackPan(3);
  SetTrackPan(16);  // no such track: nothing
  // 9 lies outside the pan range, so an attribute read that stores nothing cannot pass.
  float main = 9, track = 9;
  audio::channelGetAttribute(PlayerStreams[0], audio::Attrib::Pan, main);
  audio::channelGetAttribute(TrackStreams[2], audio::Attrib::Pan, track);
  EXPECT_FLOAT_EQ(main, -1.0f);
  EXPECT_FLOAT_EQ(track, 0.5f);
  PlayerStreams = {};
  TrackStreams = {};
  ChannelPan[0] = ChannelPan[3] = 64;
  audio::freeAll();
}

TEST(FileMasks, TopFilesMatchingAnyMask) {
  test::TempDir dir;
  const QString folder = QString::fromStdString(dir.path().string());
  for (const char* name : {"B.WAV", "a.mp3", "._a.wav", "notes.txt", "sub/c.wav"})
    test::writeFileBytes(folder + "/" + name, "x");
  QDir(folder).mkdir("d.mp3");
  // Matching and sorting ignore case, hence a.mp3 before B.WAV. The "._" file, the file in sub and
  // the folder d.mp3 are left out.
  EXPECT_EQ(GetFilesByMask(folder, "*.wav;*.mp3"), QStringList({folder + "/a.mp3", folder + "/B.WAV"}));
  // "?" stands for exactly one character, so notes.txt is found through the second mask.
  EXPECT_EQ(GetFilesByMask(folder, "?.txt;notes.*"), QStringList({folder + "/notes.txt"}));
  EXPECT_TRUE(GetFilesByMask(folder + "/missing", "*.wav").isEmpty());
}

}  // namespace
}  // namespace zv
