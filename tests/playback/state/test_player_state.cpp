// The player state's own helpers.
#include "playback/services/media_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Checks helpers that work on the player's global state, along with a few for text and numbers.
// The mixer reset returns settings and locks to their start values but leaves the velocity and
// file volume that the meters use. The played-song set must be created before songs are marked,
// and answers false once it is freed.
TEST(PlayerStateTest, ResetChannelMixerSetsTheFreshStartValuesAndKeepsTheMeters) {
  ChannelNoteVelocity[3] = 90;
  ChannelFileVolume[3] = 70;
  ChannelPan[3] = 10;
  ChannelProgramLock[3] = 1;
  ResetChannelMixer();
  EXPECT_EQ(ChannelProgram[3], 255);
  EXPECT_EQ(ChannelVolume[3], 100);
  EXPECT_EQ(ChannelPan[3], 64);
  EXPECT_EQ(ChannelProgramLock[3], 0);
  EXPECT_EQ(ChannelNoteVelocity[3], 90);
  EXPECT_EQ(ChannelFileVolume[3], 70);
}

TEST(PlayerStateTest, PlayedSongSetCoversEveryIdAndNothingOutside) {
  CreatePlayedSongSet();
  MarkSongPlayed(0);
  // The limit itself is a valid id; the first one ignored is the limit plus 1.
  MarkSongPlayed(kPlayedSongIdLimit);
  MarkSongPlayed(kPlayedSongIdLimit + 1);  // ignored
  MarkSongPlayed(-5);
  EXPECT_TRUE(SongWasPlayed(0));
  EXPECT_TRUE(SongWasPlayed(kPlayedSongIdLimit));
  EXPECT_FALSE(SongWasPlayed(kPlayedSongIdLimit + 1));
  EXPECT_FALSE(SongWasPlayed(17));
  FreePlayedSongSet();
  EXPECT_FALSE(SongWasPlayed(0));
}

TEST(PlayerStateTest, AnotherVideoLegacyModeRestartsTheVideoEngineInIt) {
  struct Engine : MediaServices {
    QStringList calls;
    // Recording the mode inside the calls shows the order: "done 0" then "init 1" means the engine
    // is closed under the old mode, and the variable changes before it opens again.
    void VideoDone() override { calls << QStringLiteral("done %1").arg(VIDEO_LEGACY_MODE); }
    void VideoInit() override { calls << QStringLiteral("init %1").arg(VIDEO_LEGACY_MODE); }
  } engine;
  MediaServices* previous = InstallMediaServices(&engine);
  VIDEO_LEGACY_MODE = false;
  SetVideoLegacyMode(false);
  EXPECT_TRUE(engine.calls.isEmpty()) << "the same mode changes nothing";
  SetVideoLegacyMode(true);
  EXPECT_EQ(engine.calls, (QStringList{"done 0", "init 1"}));
  EXPECT_TRUE(VIDEO_LEGACY_MODE);
  // The engine is a local object, so it must be uninstalled before the test returns.
  InstallMediaServices(previous);
  VIDEO_LEGACY_MODE = false;
}

TEST(PlayerStateTest, TextHelpers) {
  // The input holds one character per UTF-8 byte, five in all; the last two, C3 and A9, join into
  // one letter.
  EXPECT_EQ(Utf8BytesToString(QString::fromLatin1("caf\xc3\xa9")), QString::fromUtf8("café"));
  EXPECT_EQ(RemoveNulChars(QString("a") + QChar(0) + "b"), "ab");
  EXPECT_FLOAT_EQ(ClampFloat(2.5f, 0.0f, 1.0f), 1.0f);
  ClearCurrentSong();
  EXPECT_EQ(CurrentSong.tipo, mftnone);
  EXPECT_EQ(CurrentSong.OvTone, 255);
}

}  // namespace
}  // namespace zv
